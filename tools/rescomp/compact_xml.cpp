/*
 * Turns XML text into a flat byte stream while Expat parses it, with no tree in between. The
 * parser's callbacks share one context: start tags append a count and dictionary references, end
 * tags append the end byte, and text other than white space stops the parse. The first failure
 * sets the flag and message that decide the result.
 */
#include "compact_xml.h"

#include <expat.h>
#include <string.h>

namespace
{
    const size_t MAX_ATTRIBUTES = 254; // 255 is the end-of-element byte

    struct context_t
    {
            XML_Parser            parser;
            const std::string    *path;
            Dictionary           *dict;
            std::vector<uint8_t> *stream;
            std::string          *error;
            bool                  failed;
    };

    // Keeps only the first message, since Expat may still make some callbacks after being stopped.
    void fail(context_t *ctx, const std::string &what)
    {
        if (ctx->failed)
            return;
        ctx->failed = true;
        *ctx->error = *ctx->path + ":" +
            std::to_string(XML_GetCurrentLineNumber(ctx->parser)) + ": " + what;
        XML_StopParser(ctx->parser, XML_FALSE);
    }

    void XMLCALL start_element(void *data, const XML_Char *tag, const XML_Char **atts)
    {
        context_t *ctx = static_cast<context_t *>(data);
        size_t     n   = 0;
        // Names and values alternate up to a null pointer, so a="1" b="2" is four strings and n is
        // 2.
        while (atts[n * 2] != nullptr)
            ++n;
        if (n > MAX_ATTRIBUTES)
        {
            fail(ctx, std::string("element <") + tag + "> has " + std::to_string(n) + " attributes, at most " + std::to_string(MAX_ATTRIBUTES) + " fit");
            return;
        }

        ctx->stream->push_back(static_cast<uint8_t>(n));
        append_reference(*ctx->stream, ctx->dict->offset(tag));
        for (size_t i = 0; i < n * 2; ++i)
            append_reference(*ctx->stream, ctx->dict->offset(atts[i]));
    }

    void XMLCALL end_element(void *data, const XML_Char *)
    {
        context_t *ctx = static_cast<context_t *>(data);
        ctx->stream->push_back(0xff);
    }

    // The text is not NUL-terminated and may arrive in pieces, so each piece is checked by its
    // length.
    void XMLCALL character_data(void *data, const XML_Char *s, int len)
    {
        context_t *ctx = static_cast<context_t *>(data);
        for (int i = 0; i < len; ++i)
        {
            if ((s[i] != ' ') && (s[i] != '\t') && (s[i] != '\r') && (s[i] != '\n'))
            {
                fail(ctx, "text content cannot be stored, only elements and attributes");
                return;
            }
        }
    }
}

// Seven bits go out per byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xac 0x02, and 0 still gives one byte.
void append_reference(std::vector<uint8_t> &stream, size_t value)
{
    do
    {
        uint8_t b = value & 0x7f;
        value >>= 7;
        if (value != 0)
            b |= 0x80;
        stream.push_back(b);
    } while (value != 0);
}

bool compile_xml(const std::string &path, const std::string &text, Dictionary &dict,
                 std::vector<uint8_t> &stream, std::string &error)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr)
    {
        error = path + ": not enough memory for the XML parser";
        return false;
    }

    context_t ctx = { parser, &path, &dict, &stream, &error, false };
    XML_SetUserData(parser, &ctx);
    XML_SetElementHandler(parser, start_element, end_element);
    XML_SetCharacterDataHandler(parser, character_data);

    stream.clear();
    XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    // A stop made by fail() also ends here with an error status; its message must not be replaced.
    if ((status != XML_STATUS_OK) && (!ctx.failed))
    {
        ctx.failed = true;
        error      = path + ":" + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
            XML_ErrorString(XML_GetErrorCode(parser));
    }
    XML_ParserFree(parser);
    return !ctx.failed;
}

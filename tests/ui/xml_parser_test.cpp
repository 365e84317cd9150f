/*
 * Tests for the parser that turns a packed byte stream and a string dictionary into element
 * events. Small documents are written by hand as bytes, wrapped in a resource set and parsed with
 * a handler that logs each call. The log is then compared with the expected order of events.
 * Further tests cover string references, damaged streams, lookup by name in the parser's default
 * resources, and attribute search.
 */
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>
#include <ui/resource.h>
#include <ui/xml_parser.h>

namespace urx
{
    namespace
    {
        // Handles every element with a handler of its own (or skips the ones
        // named "skip") and logs every call with the handler's depth.
        class LogHandler: public XMLHandler
        {
            public:
                // All handlers of one document share this log, so it shows the order of calls
                // across them. It must outlive them.
                std::vector<std::string>   *log;
                std::string                 name;
                // Owned by this handler and deleted with it, so deleting or leaving the root
                // releases the whole tree after parsing.
                std::vector<LogHandler *>   children;

                LogHandler(std::vector<std::string> *log, const std::string &name): log(log), name(name) {}
                ~LogHandler() { for (LogHandler *c: children) delete c; }

                virtual void enter() { log->push_back(name + ".enter"); }
                virtual void quit() { log->push_back(name + ".quit"); }

                virtual XMLHandler *startElement(const char *tag, const char **atts)
                {
                    std::string s = name + ".start " + tag;
                    // The array holds name and value in turn and ends with a null name.
                    for (const char **a = atts; *a != nullptr; a += 2)
                        s += std::string(" ") + a[0] + "=" + a[1];
                    log->push_back(s);
                    // Returning null tells the parser to skip the element's content; completed()
                    // is later called with null for it.
                    if (strcmp(tag, "skip") == 0)
                        return nullptr;
                    children.push_back(new LogHandler(log, tag));
                    return children.back();
                }

                virtual void endElement(const char *tag) { log->push_back(name + ".endElement " + tag); }

                virtual void completed(XMLHandler *child)
                {
                    // The cast holds because startElement() creates nothing but LogHandler
                    // objects, and a null pointer stays null.
                    LogHandler *c = static_cast<LogHandler *>(child);
                    log->push_back(name + ".completed " + ((c != nullptr) ? c->name : "null"));
                }
        };

        // A resource set over hand-made bytes.
        struct Doc
        {
            std::string             dict;
            std::vector<uint8_t>    stream;
            resource_t              table[2];
            resource_set_t          set;

            // Copies both arguments, so temporaries may be passed. The table and the set then
            // point into this object's own members, so a Doc must stay where it was built; a copy
            // would still point to the original.
            Doc(const std::string &d, const std::vector<uint8_t> &s): dict(d), stream(s)
            {
                table[0] = { RESOURCE_XML, "doc.xml", stream.data(), stream.size() };
                table[1] = { RESOURCE_END, nullptr, nullptr, 0 };
                // The extra byte is the NUL that std::string keeps after its last character, which
                // ends the last dictionary entry.
                set = { table, dict.data(), dict.size() + 1 };
            }
        };

        // Dictionary "a\0b\0c\0": offsets 0, 2, 4.
        const std::string ABC("a\0b\0c", 5);
    }

    TEST(XMLParser, DecodesReferencesInLeb128)
    {
        // Puts "here" at offset 129, past what one byte can address with its 7 value bits, and
        // ends it with a NUL at 133.
        std::string dict(140, 'x');
        dict[128]   = '\0';
        dict.replace(129, 4, "here");
        dict[133]   = '\0';

        const uint8_t one[]     = { 0x05 };
        // The low 7 bits come first and a set top bit means another byte follows: 0x81 gives 1,
        // 0x01 gives 1 << 7, together 129.
        const uint8_t two[]     = { 0x81, 0x01 };
        const uint8_t *p        = one;
        EXPECT_EQ(XMLParser::fetch_string(p, one + 1, dict.data(), dict.size() + 1), dict.data() + 5);
        // The pointer is moved just past the reference, ready for the next item in the stream.
        EXPECT_EQ(p, one + 1);
        p = two;
        EXPECT_STREQ(XMLParser::fetch_string(p, two + 2, dict.data(), dict.size() + 1), "here");
        EXPECT_EQ(p, two + 2);
    }

    TEST(XMLParser, RejectsReferencesOutsideTheStreamOrDictionary)
    {
        // Offset 127 lies outside the 6-byte dictionary. The second case promises another byte
        // that is not there. The third carries 11 * 7 = 77 bits, more than a 64-bit offset holds.
        const uint8_t past_dict[]   = { 0x7f };
        const uint8_t cut[]         = { 0x81 };
        const uint8_t runaway[]     = { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01 };
        // make_pair() turns arrays of different lengths into plain pointers, so all three entries
        // have one type and can share a list.
        for (auto c: { std::make_pair(past_dict, sizeof(past_dict)), std::make_pair(cut, sizeof(cut)),
                       std::make_pair(runaway, sizeof(runaway)) })
        {
            const uint8_t *p = c.first;
            EXPECT_EQ(XMLParser::fetch_string(p, c.first + c.second, ABC.data(), ABC.size() + 1), nullptr);
        }
    }

    TEST(XMLParser, ReportsElementsInDocumentOrder)
    {
        // <a b="c"><b/></a>; the count byte 0 gives an array of two nulls.
        Doc doc(ABC, { 1, 0, 2, 4,   0, 2, 0xff,   0xff });
        std::vector<std::string> log;
        LogHandler root(&log, "root");
        XMLParser parser(&doc.set);
        ASSERT_TRUE(parser.parse("doc.xml", &root));

        // A child gets quit() before its parent hears completed() and then endElement(), so a
        // parent can rely on a finished child.
        std::vector<std::string> expected =
        {
            "root.enter",
            "root.start a b=c", "a.enter",
            "a.start b", "b.enter", "b.quit", "a.completed b", "a.endElement b",
            "a.quit", "root.completed a", "root.endElement a",
            "root.quit"
        };
        EXPECT_EQ(log, expected);
    }

    TEST(XMLParser, SkippedElementHidesItsSubtreeOnly)
    {
        // Dictionary: skip(0) x(5) y(7); <x><skip><y/></skip><y/></x>
        std::string dict("skip\0x\0y", 8);
        // An element is its attribute count, its tag and its attributes, followed by its children
        // and 0xff. Here x opens, skip opens, the inner y opens and closes, skip closes, the
        // second y opens and closes, and x closes. The parser has to read through the skipped part
        // to find the right 0xff.
        Doc doc(dict, { 0, 5,  0, 0,  0, 7, 0xff,  0xff,  0, 7, 0xff,  0xff });
        std::vector<std::string> log;
        LogHandler root(&log, "root");
        XMLParser parser(&doc.set);
        ASSERT_TRUE(parser.parse("doc.xml", &root));

        std::vector<std::string> expected =
        {
            "root.enter", "root.start x", "x.enter",
            "x.start skip", "x.completed null", "x.endElement skip",
            "x.start y", "y.enter", "y.quit", "x.completed y", "x.endElement y",
            "x.quit", "root.completed x", "root.endElement x", "root.quit"
        };
        EXPECT_EQ(log, expected);
    }

    TEST(XMLParser, UnknownNameGivesNoCallAtAll)
    {
        std::vector<std::string> log;
        LogHandler root(&log, "root");
        // Without a set of its own the parser looks in its default resources. Not even root.enter
        // may be logged when the lookup fails.
        XMLParser parser;
        EXPECT_FALSE(parser.parse("Theme.xml", &root));         // differs in case only
        EXPECT_FALSE(parser.parse("pelo-logo.png", &root));     // an image, not a document
        EXPECT_TRUE(log.empty());
    }

    TEST(XMLParser, DamagedStreamsStopWithoutUnbalancedEvents)
    {
        // Every stream breaks at a different point. In the fourth, the count promises one
        // attribute, but the bytes end after its name "b". In the fifth, 0x40 is offset 64 in a
        // 6-byte dictionary.
        const std::vector<std::vector<uint8_t>> streams =
        {
            {},                         // empty
            { 0xff },                   // end before any element
            { 0, 0 },                   // open element never closed
            { 1, 0, 2 },                // attribute value missing
            { 0, 0x40 },                // tag past the dictionary
            { 0, 0x80, 0x80 },          // reference cut off
        };
        for (const std::vector<uint8_t> &s: streams)
        {
            Doc doc(ABC, s);
            std::vector<std::string> log;
            LogHandler root(&log, "root");
            XMLParser parser(&doc.set);
            EXPECT_FALSE(parser.parse("doc.xml", &root));
            // Events from before the damage may stay in the log, but no handler may be told that
            // it finished.
            for (const std::string &e: log)
            {
                EXPECT_EQ(e.find(".quit"), std::string::npos) << e;
                EXPECT_EQ(e.find(".completed"), std::string::npos) << e;
            }
        }
    }

    TEST(XMLParser, NamesSharingAStreamGiveTheSameEvents)
    {
        std::vector<std::string> a, b;
        // Both roots need the same name, as it is part of the logged lines.
        LogHandler ra(&a, "root"), rb(&b, "root");
        XMLParser parser;
        ASSERT_TRUE(parser.parse("dyna_processor_mono.xml", &ra));
        ASSERT_TRUE(parser.parse("sc_dyna_processor_mono.xml", &rb));
        EXPECT_EQ(a, b);
        // Guards against two logs that are equal because they are almost empty.
        EXPECT_GT(a.size(), 100u);
    }

    TEST(XMLHandler, FindAttributeTakesTheFirstPairWithAValue)
    {
        // The first "id" has a null value and is passed over, so a null value does not end the
        // search; a null name does. Names are compared with case.
        const char *atts[] = { "id", nullptr, "id", "x", "id", "y", "value", "v", nullptr, nullptr };
        EXPECT_STREQ(XMLHandler::findAttribute(atts, "id"), "x");
        EXPECT_STREQ(XMLHandler::findAttribute(atts, "value"), "v");
        EXPECT_EQ(XMLHandler::findAttribute(atts, "ID"), nullptr);
    }
}

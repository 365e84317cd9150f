// Compact XML reader on arbitrary streams and dictionaries: it must stay in
// bounds and report only balanced events. Input: two bytes of dictionary
// length, the dictionary, then the stream.

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <vector>
#include <ui/resource.h>
#include <ui/xml_parser.h>

namespace
{
    using namespace urx;

    struct Balance
    {
        long    open    = 0;    // entered and not yet quit
        long    depth   = 0;
    };

    // Handles every element with a child of its own, except tags starting
    // with 's', which are skipped; checks the order of the calls.
    class CheckingHandler: public XMLHandler
    {
        private:
            Balance                        *b;
            std::vector<CheckingHandler *>  children;
            bool                            entered = false;
            bool                            quitted = false;

        public:
            explicit CheckingHandler(Balance *b): b(b) {}
            ~CheckingHandler() { for (CheckingHandler *c: children) delete c; }

            void enter() override
            {
                if (entered)
                    __builtin_trap();
                entered = true;
                ++b->open;
            }

            void quit() override
            {
                if ((!entered) || (quitted))
                    __builtin_trap();
                quitted = true;
                --b->open;
            }

            XMLHandler *startElement(const char *tag, const char **atts) override
            {
                for (const char **a = atts; *a != nullptr; a += 2)
                    if ((a[1] == nullptr) || (strlen(a[0]) > 1 << 20))
                        __builtin_trap();
                findAttribute(atts, "id");
                if (tag[0] == 's')
                    return nullptr;
                children.push_back(new CheckingHandler(b));
                return children.back();
            }

            void completed(XMLHandler *child) override
            {
                CheckingHandler *c = static_cast<CheckingHandler *>(child);
                if ((c != nullptr) && (!c->quitted))
                    __builtin_trap();
            }
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    size_t dict_len = (size_t(data[0]) | (size_t(data[1]) << 8)) % (size - 1);
    std::vector<char> dict(data + 2, data + 2 + dict_len);
    dict.push_back('\0');
    std::vector<uint8_t> stream(data + 2 + dict_len, data + size);

    resource_t table[2] =
    {
        { RESOURCE_XML, "doc.xml", stream.data(), stream.size() },
        { RESOURCE_END, nullptr, nullptr, 0 }
    };
    resource_set_t set = { table, dict.data(), dict.size() };

    Balance b;
    CheckingHandler root(&b);
    XMLParser parser(&set);
    bool ok = parser.parse("doc.xml", &root);
    // A complete document closes everything it opened, the root included.
    if ((ok) && (b.open != 0))
        __builtin_trap();
    return 0;
}

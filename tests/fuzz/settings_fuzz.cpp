// Settings-file reader on arbitrary files: lines of any length, quotes,
// escapes, numbers, and keys of every port kind.

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include "fuzz_editor.h"

namespace
{
    // Exposes the reader that import_settings and the global configuration use.
    class Reader: public urx::plugin_ui
    {
        public:
            using urx::plugin_ui::plugin_ui;
            using urx::plugin_ui::deserialize_ports;
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    FILE *fd = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (fd == nullptr)
        return 0;

    urx::fuzz::Editor<Reader> editor;
    editor.ui->deserialize_ports(fd, editor.list);
    fclose(fd);
    return 0;
}

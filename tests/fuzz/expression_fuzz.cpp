// Expression parser and evaluator on arbitrary texts, with ports, switched
// port templates and unknown names to look up.

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <ui/expression.h>
#include "fuzz_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    urx::fuzz::Editor<> editor;
    urx::IUIPortListener owner;
    std::string text(reinterpret_cast<const char *>(data), size);

    urx::Expression expr;
    expr.init(editor.ui, &owner);
    if (expr.parse(text.c_str()))
    {
        expr.evaluate();
        // A change of every port reaches the owner without harm.
        for (size_t i = 0; i < editor.list.size(); ++i)
            editor.list.at(i)->notifyAll();
        expr.evaluate();
    }
    else if (expr.valid())
        __builtin_trap();
    expr.destroy();
    return 0;
}

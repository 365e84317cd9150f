/*
 * Acts as a port that stands for another one, chosen by a name template whose bracketed parts name
 * index ports. compile() splits the template into tokens and binds to each index port, and
 * rebind() builds the target's name from their current values and binds to that port. Reads and
 * writes then go to the target through current(). When an index port changes, notify() picks the
 * target anew and passes the change on to this port's listeners.
 */
#include <ui/ui_switched_port.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <ui/buffer.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>

namespace urx
{
    static const char TOKEN_STRING = 's';
    static const char TOKEN_INDEX  = 'i';

    UISwitchedPort::UISwitchedPort(plugin_ui *ui):
        IUIPort(nullptr), ui(ui), index_count(0), index(nullptr), target(nullptr),
        name(nullptr), tokens(nullptr)
    {
    }

    UISwitchedPort::~UISwitchedPort()
    {
        release();
    }

    // Undoes compile() and also serves its failure paths, so it has to cope with a half-built
    // state. Listeners bound to this port stay bound.
    void UISwitchedPort::release()
    {
        if (target != nullptr)
        {
            target->unbind(this);
            target = nullptr;
        }
        if (index != nullptr)
        {
            for (size_t i = 0; i < index_count; ++i)
                if (index[i] != nullptr)
                    index[i]->unbind(this);
            free(index);
            index = nullptr;
        }
        index_count = 0;
        free(name);
        name = nullptr;
        free(tokens);
        tokens = nullptr;
        meta   = nullptr;
    }

    // Packs the template into one block: a type character, the text and a zero for each token,
    // then one more zero as the end mark. "gain[ch]" becomes s, "gain", zero, i, "ch", zero, zero.
    // An empty template or a '[' without its ']' gives nullptr.
    UISwitchedPort::token_t *UISwitchedPort::tokenize(const char *text)
    {
        if ((text == nullptr) || (*text == '\0'))
            return nullptr;

        buffer_t buf;
        init_buf(&buf);
        bool ok = true;

        while ((ok) && (*text != '\0'))
        {
            if (*text == '[')
            {
                const char *close = strchr(text + 1, ']');
                if (close == nullptr)
                {
                    ok = false;
                    break;
                }
                ok = append_buf(&buf, TOKEN_INDEX) &&
                    append_buf(&buf, text + 1, close - text - 1) &&
                    append_buf(&buf, '\0');
                text = close + 1;
            }
            else
            {
                const char *open = strchr(text + 1, '[');
                size_t      len  = (open != nullptr) ? size_t(open - text) : strlen(text);
                ok               = append_buf(&buf, TOKEN_STRING) &&
                    append_buf(&buf, text, len) &&
                    append_buf(&buf, '\0');
                text += len;
            }
        }

        if ((ok) && (append_buf(&buf, '\0')))
            return release_buf(&buf);
        destroy_buf(&buf);
        return nullptr;
    }

    // Skips the type character, the text and its zero: a token holding "gain" takes 4 + 2 = 6
    // bytes.
    UISwitchedPort::token_t *UISwitchedPort::next_token(token_t *token)
    {
        return token + strlen(token + 1) + 2;
    }

    // Any failure releases everything acquired up to then. A target that can't be found is not a
    // failure, as current() tries again on later use.
    bool UISwitchedPort::compile(const char *text)
    {
        release();

        tokens = tokenize(text);
        if (tokens == nullptr)
            return false;
        name = strdup(text);
        if (name == nullptr)
        {
            release();
            return false;
        }

        size_t n = 0;
        for (token_t *t = tokens; *t != '\0'; t = next_token(t))
            if (*t == TOKEN_INDEX)
                ++n;
        // calloc may return nullptr for zero elements, which would look like a lack of memory for
        // a template without brackets.
        index = static_cast<IUIPort **>(calloc((n > 0) ? n : 1, sizeof(IUIPort *)));
        if (index == nullptr)
        {
            release();
            return false;
        }

        for (token_t *t = tokens; *t != '\0'; t = next_token(t))
        {
            if (*t != TOKEN_INDEX)
                continue;
            IUIPort *p = ui->port(t + 1);
            if ((p == nullptr) || (!p->bind(this)))
            {
                release();
                return false;
            }
            // Counted only after a successful bind, so release() unbinds exactly the ports that
            // were bound.
            index[index_count++] = p;
        }

        rebind();
        return true;
    }

    // Drops the old target first, together with the metadata taken from it, so a failed lookup
    // leaves both null and not stale.
    void UISwitchedPort::rebind()
    {
        if (target != nullptr)
        {
            target->unbind(this);
            target = nullptr;
            meta   = nullptr;
        }
        if (tokens == nullptr)
            return;

        buffer_t buf;
        init_buf(&buf);
        bool   ok = true;
        size_t k  = 0;
        for (token_t *t = tokens; (ok) && (*t != '\0'); t = next_token(t))
        {
            if (*t == TOKEN_STRING)
                ok = append_buf(&buf, t + 1);
            else
            {
                char num[32];
                // Index ports were stored in token order, so k runs in step with the index tokens.
                // With ch at 2, "gain[ch]" gives "gain_2".
                snprintf(num, sizeof(num), "_%d", int(truncate_value(index[k++]->getValue())));
                ok = append_buf(&buf, num);
            }
        }

        if ((ok) && (buf.data != nullptr))
        {
            IUIPort *p = ui->port(buf.data);
            // A template naming itself would recurse on every access.
            if ((p != nullptr) && (p != this) && (p->bind(this)))
            {
                target = p;
                meta   = p->metadata();
            }
        }
        destroy_buf(&buf);
    }

    // Without a target each access repeats the lookup, so a port that becomes available later is
    // picked up without another compile().
    IUIPort *UISwitchedPort::current()
    {
        if (target == nullptr)
            rebind();
        return target;
    }

    void UISwitchedPort::write(const void *data, size_t size)
    {
        IUIPort *p = current();
        if (p != nullptr)
            p->write(data, size);
    }

    void *UISwitchedPort::getBuffer()
    {
        IUIPort *p = current();
        return (p != nullptr) ? p->getBuffer() : nullptr;
    }

    float UISwitchedPort::getValue()
    {
        IUIPort *p = current();
        return (p != nullptr) ? p->getValue() : 0.0f;
    }

    void UISwitchedPort::setValue(float value)
    {
        IUIPort *p = current();
        if (p != nullptr)
            p->setValue(value);
    }

    // With a target, this port's own listeners are reached indirectly: the target notifies this
    // port, and notify() passes it on. Calling the base method here as well would notify them
    // twice.
    void UISwitchedPort::notifyAll()
    {
        IUIPort *p = current();
        if (p != nullptr)
            p->notifyAll();
        else
            IUIPort::notifyAll();
    }

    void UISwitchedPort::notify(IUIPort *port)
    {
        for (size_t i = 0; i < index_count; ++i)
        {
            if (index[i] == port)
            {
                // The new target's listeners include this port, which passes
                // the change on to its own listeners below.
                rebind();
                notifyAll();
                return;
            }
        }
        // Calls the base method on purpose: this class's notifyAll() would go to the target, which
        // would notify this port again without end.
        if (port == current())
            IUIPort::notifyAll();
    }
}

/*
 * Records the XML events found inside a loop element and replays them into the parent handler once
 * per counter value. While parsing runs, startElement() and endElement() copy tags and attributes
 * into the events list. The quit() that belongs to the loop element itself starts replay(), which
 * stores each counter value in a builder variable and calls run_events(). There the attribute
 * values pass through process_attributes() and process_string(), which replace ${id} with the
 * current value. The recording is freed as soon as the replay is over.
 */
#include <ui/layout/ui_for_handler.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <new>
#include <ui/buffer.h>
#include <ui/cstack.h>
#include <ui/layout/ui_builder.h>
#include <ui/numbers.h>

namespace urx
{
    enum event_type_t
    {
        EV_START = 0,
        EV_END   = 1
    };

    ui_for_handler::ui_for_handler(ui_builder *builder, XMLHandler *parent, const char **atts):
        builder(builder), parent(parent), level(0), id(nullptr), first(0), last(0), step(0)
    {
        // Tells an absent step from an explicit 0: the first gets a default below, the second
        // keeps replay() from running the loop.
        bool has_step = false;
        for (; atts[0] != nullptr; atts += 2)
        {
            const char *name = atts[0], *value = atts[1];
            if (value == nullptr)
                continue;

            int64_t v;
            if (strcmp(name, "id") == 0)
            {
                // A repeated id attribute replaces the earlier one, so the old copy is released
                // first.
                free(id);
                id = strdup(value);
            }
            else if (strcmp(name, "first") == 0)
            {
                if (parse_int(value, &v))
                    first = v;
            }
            else if (strcmp(name, "last") == 0)
            {
                if (parse_int(value, &v))
                    last = v;
            }
            else if (strcmp(name, "step") == 0)
            {
                if (parse_int(value, &v))
                {
                    step     = v;
                    has_step = true;
                }
            }
        }

        // The default step follows the direction of the range: first=3, last=1 counts 3, 2, 1,
        // while equal bounds give a single pass.
        if (!has_step)
            step = (last < first) ? -1 : 1;
    }

    ui_for_handler::~ui_for_handler()
    {
        cleanup();
        free(id);
    }

    // Also takes a half-built event: free() accepts a null name, and only the attributes already
    // added are released.
    void ui_for_handler::drop_event(xml_event_t *ev)
    {
        if (ev == nullptr)
            return;
        free(ev->name);
        for (size_t i = 0; i < ev->attributes.size(); ++i)
            free(ev->attributes.at(i));
        ev->attributes.flush();
        delete ev;
    }

    void ui_for_handler::cleanup()
    {
        for (size_t i = 0; i < events.size(); ++i)
            drop_event(events.at(i));
        events.flush();
    }

    XMLHandler *ui_for_handler::startElement(const char *tag, const char **atts)
    {
        xml_event_t *ev = new (std::nothrow) xml_event_t;
        if (ev == nullptr)
            return nullptr;
        ev->type = EV_START;
        ev->name = strdup(tag);
        bool ok  = ev->name != nullptr;
        // Advances by one, not by pairs, so names land at even indices and values at odd ones;
        // process_attributes() depends on that layout.
        for (; (ok) && (atts[0] != nullptr); ++atts)
        {
            char *copy = strdup(atts[0]);
            ok         = (copy != nullptr) && (ev->attributes.add(copy));
            // A copy the list refused is out of drop_event()'s reach, so it is freed here.
            if ((!ok) && (copy != nullptr))
                free(copy);
        }
        if ((!ok) || (!events.add(ev)))
        {
            drop_event(ev);
            return nullptr;
        }

        // Raised only once the event is stored; quit() lowers it again for each nested element.
        ++level;
        return this;
    }

    void ui_for_handler::endElement(const char *tag)
    {
        xml_event_t *ev = new (std::nothrow) xml_event_t;
        if (ev == nullptr)
            return;
        ev->type = EV_END;
        ev->name = strdup(tag);
        if ((ev->name == nullptr) || (!events.add(ev)))
            drop_event(ev);
    }

    // Separates the end of a nested element from the end of the loop. With one nested element
    // level is 1: its quit() lowers it to 0 and returns, and the next quit() finds 0 and replays.
    void ui_for_handler::quit()
    {
        if (level-- > 0)
            return;
        replay();
    }

    void ui_for_handler::replay()
    {
        // Without id nothing is instantiated; a step of 0 would never end.
        if ((id != nullptr) && (step != 0))
        {
            int64_t value = first;
            // Both bounds are included: first=1, last=5, step=2 gives 1, 3, 5. A step pointing
            // away from last, such as 1 to 3 by -1, gives no pass at all.
            while ((step > 0) ? (value <= last) : (value >= last))
            {
                ui_variable_t *var = builder->get_variable(id);
                if (var == nullptr)
                    break;
                var->value = value;
                run_events();
                // Near the limits of int64_t the sum could wrap and the condition would hold
                // forever, so an overflow ends the loop.
                if (__builtin_add_overflow(value, step, &value))
                    break;
            }
        }
        cleanup();
    }

    // Plays the parser's part for one pass: the stack mirrors the open elements, with the parent
    // at the bottom, where end events cannot pop it.
    void ui_for_handler::run_events()
    {
        cstack<XMLHandler> stack;
        if (!stack.push(parent))
            return;

        for (size_t i = 0; i < events.size(); ++i)
        {
            xml_event_t *ev = events.at(i);
            if (ev->type == EV_START)
            {
                // Built anew on every pass, because the substituted values depend on the counter.
                char **atts = process_attributes(ev->attributes);
                if (atts == nullptr)
                    break;
                XMLHandler *t     = stack.top();
                XMLHandler *child = nullptr;
                // A rejected element is pushed as null, so its whole subtree is skipped while the
                // stack depth still matches the end events.
                if (t != nullptr)
                {
                    child = t->startElement(ev->name, const_cast<const char **>(atts));
                    if (child != nullptr)
                        child->enter();
                }
                drop_attributes(atts);
                // Elements left open by a stopped replay stay with their
                // parent handlers, which free them.
                if (!stack.push(child))
                    break;
            }
            else if (ev->type == EV_END)
            {
                // An end whose start could not be recorded closes nothing.
                if (stack.size() <= 1)
                    continue;
                XMLHandler *child = stack.pop();
                XMLHandler *p     = stack.top();
                // quit() has to come before completed(), which may delete the child, as
                // ui_widget_handler does.
                if (child != nullptr)
                    child->quit();
                if (p != nullptr)
                {
                    p->completed(child);
                    p->endElement(ev->name);
                }
            }
        }
    }

    bool ui_for_handler::get_value(const char *name, char *dst, size_t size)
    {
        if ((id == nullptr) || (strcmp(name, id) != 0))
            return false;
        ui_variable_t *var = builder->get_variable(id);
        if (var == nullptr)
            return false;
        snprintf(dst, size, "%lld", static_cast<long long>(var->value));
        return true;
    }

    // Returns a new string that the caller frees. With id "i" and value 3, "a${i}b" is put
    // together from "a", "3" and "b".
    char *ui_for_handler::process_string(const char *value)
    {
        buffer_t buf;
        if (!init_buf(&buf, strlen(value)))
            return nullptr;

        bool        ok = true;
        const char *s  = value;
        while (ok)
        {
            const char *ref = strstr(s, "${");
            if (ref == nullptr)
            {
                ok = append_buf(&buf, s);
                break;
            }
            ok = append_buf(&buf, s, ref - s);

            const char *name  = ref + 2;
            const char *close = strchr(name, '}');
            if ((!ok) || (close == nullptr) || (close == name))
            {
                // No closing brace or an empty name: kept as written.
                ok = ok && append_buf(&buf, "${", 2);
                // Scanning resumes right after the "${", so in "${}${i}" the second reference is
                // still found.
                s  = name;
                continue;
            }

            char   var[64];
            size_t len = close - name;
            char  *n   = static_cast<char *>(malloc(len + 1));
            if (n == nullptr)
            {
                ok = false;
                break;
            }
            memcpy(n, name, len);
            n[len] = '\0';
            // Only this loop's own id is known here; other references are copied back whole, so a
            // nested loop can still resolve its own when it replays.
            if (get_value(n, var, sizeof(var)))
                ok = append_buf(&buf, var);
            else
                ok = append_buf(&buf, ref, close - ref + 1);
            free(n);
            s = close + 1;
        }

        if (!ok)
        {
            destroy_buf(&buf);
            return nullptr;
        }
        return release_buf(&buf);
    }

    char **ui_for_handler::process_attributes(const cvector<char> &atts)
    {
        size_t n   = atts.size();
        // Two spare null slots close the list even when the count is odd: with 3 entries, slot 3
        // is the missing value and slot 4 the end that readers stepping by pairs stop at.
        char **res = static_cast<char **>(calloc(n + 2, sizeof(char *)));
        if (res == nullptr)
            return nullptr;
        for (size_t i = 0; i < n; ++i)
        {
            const char *src = atts.at(i);
            res[i]          = ((i & 1) == 0) ? strdup(src) : process_string(src);
            if (res[i] == nullptr)
            {
                // calloc() left the remaining slots null, so the release stops at the entry that
                // failed.
                drop_attributes(res);
                return nullptr;
            }
        }
        return res;
    }

    void ui_for_handler::drop_attributes(char **atts)
    {
        if (atts == nullptr)
            return;
        for (char **p = atts; *p != nullptr; ++p)
            free(*p);
        free(atts);
    }
}

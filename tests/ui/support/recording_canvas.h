/*
 * Turns drawing calls into a list that a test can read back instead of pixels. The overridden
 * calls go through record(), which appends an entry with the numbers and the current anti-aliasing
 * state, and the caller then adds colours, points or text. Colour and anti-aliasing changes are
 * also passed to the base class, because later entries read that state from it. Tests query the
 * list with of() for one operation name or with segments() for single strokes.
 */
#ifndef URX_TESTS_UI_SUPPORT_RECORDING_CANVAS_H_
#define URX_TESTS_UI_SUPPORT_RECORDING_CANVAS_H_

#include <initializer_list>
#include <string>
#include <vector>
#include <core/color.h>
#include <ui/graph/graph_canvas.h>

namespace urx
{
    namespace test
    {
        // One drawing call as the canvas saw it.
        struct canvas_op_t
        {
            std::string             name;
            std::vector<float>      args;       // the numbers in call order
            std::vector<float>      x, y;       // point arrays of draw_lines and draw_poly
            // Circles and text keep the current colour in c1. Entries for lines and strokes leave
            // both as constructed, so their colour has to be taken from the last "color" entry
            // before them.
            Color                   c1, c2;     // colours passed (set_color, gradient, poly)
            std::string             text;
            bool                    aa;         // anti-aliasing at the time of the call
        };

        // The toolkit canvas stand-in: keeps every drawing call in order.
        class RecordingCanvas: public IGraphCanvas
        {
            public:
                std::vector<canvas_op_t>    ops;

            public:
                explicit RecordingCanvas(IGraph *graph): IGraphCanvas(graph) {}

                // The reference points into ops and holds only until the next record() call, since
                // push_back may move the entries. Callers therefore finish filling it before
                // anything else is drawn.
                canvas_op_t &record(const char *name, std::initializer_list<float> args)
                {
                    canvas_op_t op;
                    op.name = name;
                    op.args = args;
                    op.aa   = anti_aliasing;
                    ops.push_back(op);
                    return ops.back();
                }

                virtual void set_line_width(size_t w) { record("width", { float(w) }); }
                virtual void move_to(long x, long y) { record("move_to", { float(x), float(y) }); }
                virtual void line_to(long x, long y) { record("line_to", { float(x), float(y) }); }
                virtual void stroke() { record("stroke", {}); }
                virtual void circle(long x, long y, long r) { record("circle", { float(x), float(y), float(r) }).c1 = color; }
                virtual void clear() { record("clear", {}); }

                virtual void draw_lines(float *x, float *y, size_t count)
                {
                    canvas_op_t &op = record("lines", {});
                    op.x.assign(x, x + count);
                    op.y.assign(y, y + count);
                }

                virtual void draw_poly(float *x, float *y, size_t count, const Color &s, const Color &f)
                {
                    canvas_op_t &op = record("poly", {});
                    op.x.assign(x, x + count);
                    op.y.assign(y, y + count);
                    op.c1 = s;
                    op.c2 = f;
                }

                virtual void radial_gradient(long x, long y, const Color &inner, const Color &outer, long r)
                {
                    canvas_op_t &op = record("gradient", { float(x), float(y), float(r) });
                    op.c1 = inner;
                    op.c2 = outer;
                }

                virtual void set_color(const Color &c)
                {
                    IGraphCanvas::set_color(c);
                    record("color", {}).c1 = c;
                }

                virtual void set_color_rgb(float r, float g, float b)
                {
                    // The base goes first so that color already holds the new value when it is
                    // read back below. The entry has the same name as one from set_color.
                    IGraphCanvas::set_color_rgb(r, g, b);
                    record("color", {}).c1 = color;
                }

                virtual void out_text(long x, long y, float halign, float valign, float size, const char *text)
                {
                    canvas_op_t &op = record("text", { float(x), float(y), halign, valign, size });
                    op.text = text;
                    op.c1   = color;
                }

                virtual bool set_anti_aliasing(bool on)
                {
                    // Recorded before the switch, so aa in this entry still tells the old state
                    // while args[0] tells the new one: going from off to on gives aa false and
                    // 1.0.
                    record("aa", { on ? 1.0f : 0.0f });
                    return IGraphCanvas::set_anti_aliasing(on);
                }

                std::vector<canvas_op_t> of(const char *name) const
                {
                    std::vector<canvas_op_t> r;
                    for (const canvas_op_t &op: ops)
                        if (op.name == name)
                            r.push_back(op);
                    return r;
                }

                // The segments drawn with the move_to, line_to, stroke sequence.
                std::vector<std::vector<float>> segments() const
                {
                    std::vector<std::vector<float>> r;
                    // Adding 2 to i, rather than subtracting it from the unsigned size, keeps a
                    // list of fewer than two entries from wrapping round. The three calls must be
                    // adjacent: move_to(10, 20), line_to(30, 40), stroke gives {10, 20, 30, 40},
                    // while a colour change in between or a second line_to gives nothing.
                    for (size_t i = 0; i + 2 < ops.size(); ++i)
                        if ((ops[i].name == "move_to") && (ops[i + 1].name == "line_to") && (ops[i + 2].name == "stroke"))
                            r.push_back({ ops[i].args[0], ops[i].args[1], ops[i + 1].args[0], ops[i + 1].args[1] });
                    return r;
                }
        };
    }
}

#endif // URX_TESTS_UI_SUPPORT_RECORDING_CANVAS_H_

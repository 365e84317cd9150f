// Every variant's editor with its knobs, switches, buttons, LEDs and combo
// boxes: each control of the layout exists, gets at least the size it asks
// for, lies inside the window and overlaps no other control. Screenshots of
// every window go to the artefacts.
#include <string.h>
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <ui/gtk2/gtk2_custom_widget.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>
#include <ui/gtk2/support/variants.h>
#include <ui/support/test_editor.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // The kinds that are counted, both in the recorded layout and in the real widget tree.
            // A kind added here also needs a way for collect() to recognise its widgets, or its
            // count stays 0.
            const widget_t CONTROL_KINDS[] = { W_KNOB, W_SWITCH, W_BUTTON, W_LED, W_COMBO };

            struct control_t
            {
                widget_t        kind;
                GtkWidget      *widget;
            };

            // The toolkit's combo boxes are GTK combo boxes of their own type.
            bool is_toolkit_combo(GtkWidget *w)
            {
                // Only the first 19 characters are compared, the length of "CustomGtkComboBox-v",
                // so whatever follows the "v" in the type name does not matter.
                return strncmp(G_OBJECT_TYPE_NAME(w), "CustomGtkComboBox-v", 19) == 0;
            }

            // Walks the tree depth first and appends a widget before its children. It looks below
            // matched widgets too, so a control nested in another one is found as well.
            void collect(GtkWidget *w, std::vector<control_t> *out)
            {
                GType custom = Gtk2CustomWidget::type();
                // A type of 0 stands for no registered type, so the instance check is skipped then
                // and only combo boxes can match.
                if ((custom != 0) && (G_TYPE_CHECK_INSTANCE_TYPE(w, custom)))
                {
                    Gtk2CustomWidget *owner = reinterpret_cast<Gtk2CustomInstance *>(w)->owner;
                    // A custom widget without an owner cannot tell its kind and is left out, but
                    // its children are still visited.
                    if (owner != nullptr)
                        for (widget_t k: CONTROL_KINDS)
                            if (owner->getClass() == k)
                                out->push_back(control_t{ k, w });
                }
                else if (is_toolkit_combo(w))
                    out->push_back(control_t{ W_COMBO, w });

                // gtk_container_forall also reaches internal children, which gtk_container_foreach
                // would pass over. The callback is a plain C function pointer, so the lambda
                // captures nothing and gets the list through the data argument.
                if (GTK_IS_CONTAINER(w))
                    gtk_container_forall(GTK_CONTAINER(w), [](GtkWidget *child, gpointer data) {
                        collect(child, static_cast<std::vector<control_t> *>(data));
                    }, out);
            }

            struct box_t { int x, y, w, h; };

            bool overlap(const box_t &a, const box_t &b)
            {
                // The edges are half open, so boxes that merely touch do not overlap: with one box
                // from x = 0, 10 wide, and the next at x = 10, the test 10 < 0 + 10 is false.
                return (a.x < b.x + b.w) && (b.x < a.x + a.w) && (a.y < b.y + b.h) && (b.y < a.y + a.h);
            }
        }

        TEST(Gtk2ControlsInLayouts, EveryControlShowsInsideTheWindowAtItsSize)
        {
            for (size_t v = 0; v < variant_count(); ++v)
            {
                const plugin_metadata_t *meta = variant(v);
                SCOPED_TRACE(meta->lv2_uid);

                // How many controls of each kind the layout asks for, seen by
                // the framework's recording factory.
                std::map<widget_t, size_t> wanted;
                {
                    TestEditor recorded(meta);
                    for (widget_t k: CONTROL_KINDS)
                        wanted[k] = recorded.factory->of_kind(k).size();
                }
                // Without this, a layout that recorded no controls would pass the count comparison
                // with 0 equal to 0.
                ASSERT_GT(wanted[W_KNOB], 0u);

                Gtk2Editor ed(meta, true);
                ASSERT_NE(nullptr, ed.factory->root_widget());
                GtkWidget *window = ed.show();
                ed.ui->redraw();
                pump_events();

                std::vector<control_t> controls;
                collect(window, &controls);
                std::map<widget_t, size_t> found;
                for (const control_t &c: controls)
                    ++found[c.kind];
                // operator[] gives 0 for a kind that was never found, so a kind missing from the
                // window shows up as a difference in count.
                for (widget_t k: CONTROL_KINDS)
                    EXPECT_EQ(wanted[k], found[k]) << "kind " << k;

                GtkAllocation wa;
                gtk_widget_get_allocation(window, &wa);
                std::vector<box_t> shown;
                for (const control_t &c: controls)
                {
                    // Unmapped controls take part in the count above but have no place on the
                    // screen to check.
                    if (!gtk_widget_get_mapped(c.widget))
                        continue;
                    GtkAllocation a;
                    GtkRequisition r;
                    gtk_widget_get_allocation(c.widget, &a);
                    // Gives the widget's own requisition, or the size forced on it with
                    // gtk_widget_set_size_request.
                    gtk_widget_get_child_requisition(c.widget, &r);
                    EXPECT_GE(a.width, r.width) << "kind " << c.kind;
                    EXPECT_GE(a.height, r.height) << "kind " << c.kind;

                    // The allocation's x and y are not relative to the toplevel in every case, so
                    // only its size is used and the position is translated into window coordinates
                    // below.
                    box_t b{ 0, 0, a.width, a.height };
                    ASSERT_TRUE(gtk_widget_translate_coordinates(c.widget, window, 0, 0, &b.x, &b.y));
                    EXPECT_GE(b.x, 0);
                    EXPECT_GE(b.y, 0);
                    EXPECT_LE(b.x + b.w, wa.width);
                    EXPECT_LE(b.y + b.h, wa.height);
                    // Comparing with the boxes seen so far checks each pair once and never a box
                    // with itself.
                    for (const box_t &o: shown)
                        EXPECT_FALSE(overlap(b, o)) << "kind " << c.kind << " at " << b.x << ", " << b.y;
                    shown.push_back(b);
                }
                // If no control were mapped, the geometry checks above would all have been skipped
                // unnoticed.
                EXPECT_FALSE(shown.empty());

                EXPECT_FALSE(save_screenshot(window, std::string("layout_") + meta->lv2_uid).empty());
            }
        }
    }
}

// The widget bases: GTK bridge, custom widgets with their cached surface and
// redraw throttling, container colours.
#include <vector>
#include <gtest/gtest.h>
#include <ui/gtk2/gtk2_container.h>
#include <ui/gtk2/gtk2_custom_widget.h>
#include <ui/gtk2/gtk2_type_name.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>
#include <ui/support/test_variant.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Paints itself in one colour and counts what the base calls.
            class PaintedWidget: public Gtk2CustomWidget
            {
                public:
                    float   r = 0.0f, g = 0.0f, b = 1.0f;
                    int     paints = 0;         // draw(cairo_t*)
                    // Counted before the base runs, so this includes calls for which the base has
                    // nothing left to do.
                    int     invalidations = 0;  // draw() from the redraw queue
                    int     presses = 0;
                    int     releases = 0;
                    int     destroys = 0;
                    // Starts at -1 so that an event that never arrived cannot pass for one at the
                    // origin.
                    long    last_x = -1, last_y = -1;
                    size_t  last_button = 0;
                    size_t  last_state = 0;

                public:
                    explicit PaintedWidget(plugin_ui *ui): Gtk2CustomWidget(ui, W_KNOB, GTK_TYPE_WIDGET) {}

                    using Gtk2CustomWidget::draw;
                    // Counts the call and then hands over to the base. Without that call the
                    // redraw queue would not lead to an expose, and the cached surface would keep
                    // its old colour.
                    virtual void draw()
                    {
                        ++invalidations;
                        Gtk2CustomWidget::draw();
                    }
                    // Fills the whole current size with one colour, so a test can probe the last
                    // pixel of the surface to see that it was painted to its edges.
                    virtual void draw(cairo_t *cr)
                    {
                        ++paints;
                        cairo_set_source_rgb(cr, r, g, b);
                        cairo_rectangle(cr, 0, 0, double(width), double(height));
                        cairo_fill(cr);
                    }
                    // Raises the passed size to at least 30 by 20 and leaves larger values alone:
                    // 0 by 0 becomes 30 by 20, while 50 by 40 stays as it is.
                    virtual void resize(size_t &w, size_t &h)
                    {
                        w = std::max(w, size_t(30));
                        h = std::max(h, size_t(20));
                    }
                    virtual void button_press(long x, long y, size_t state, size_t button)
                    {
                        ++presses;
                        last_x = x; last_y = y; last_state = state; last_button = button;
                    }
                    virtual void button_release(long x, long y, size_t state, size_t button)
                    {
                        // Overwrites what the press recorded, so after a full click the last_
                        // fields describe the release.
                        ++releases;
                        last_x = x; last_y = y; last_state = state; last_button = button;
                    }
                    virtual void scroll(long x, long y, size_t state, size_t direction)
                    {
                        scrolls.push_back(direction);
                        last_x = x; last_y = y; last_state = state;
                    }
                    // Only counts. The object itself stays alive, which lets a test read its
                    // fields after the GTK side has gone.
                    virtual void destroy()
                    {
                        ++destroys;
                    }

                    // Directions in order of arrival, so a test can compare the sequence and not
                    // just the number of wheel steps.
                    std::vector<size_t> scrolls;

                    size_t  allocated_width() const { return width; }
                    size_t  allocated_height() const { return height; }
                    bool    has_gtk_widget() const { return gtk_widget != NULL; }
            };

            // A container whose colour a test sets directly.
            class ColouredContainer: public Gtk2Container
            {
                public:
                    // An event box has a GDK window of its own, so a background colour set on it
                    // has something to be painted on.
                    explicit ColouredContainer(plugin_ui *ui): Gtk2Container(ui, W_BODY)
                    {
                        gtk_widget = gtk_event_box_new();
                    }
                    // Changes the stored colour only; the GTK style follows when end() is called.
                    void colour(float r, float g, float b) { bg_color.set_rgb(r, g, b); }
            };

            // A custom widget of its own in a toplevel, drawn once.
            struct PaintedFixture
            {
                Gtk2Editor      ed;
                PaintedWidget  *w;

                // Builds the widget on the editor's ui, registers it there and shows it. When the
                // constructor returns, the widget has its allocation and has been painted once,
                // which is why the tests below count paints from 1.
                PaintedFixture(): ed(&test_variant_metadata, false)
                {
                    w = new PaintedWidget(ed.ui);
                    ed.ui->addWidget(w);
                    ed.show(w->widget());
                }
            };

            // Delivers a made-up button event straight to the widget, without the X server. The
            // widget must already be realized, because the event needs its GDK window.
            void send_button(GtkWidget *widget, GdkEventType type, int x, int y, guint button)
            {
                GdkEvent *e         = gdk_event_new(type);
                // gdk_event_free() drops a reference on the event's window, so the event has to
                // hold one of its own. Without the extra reference the widget's window would lose
                // one with each event sent.
                e->button.window    = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
                // The fractions tell truncation from rounding: x = 3 is sent as 3.75, which must
                // arrive as 3 and not as 4.
                e->button.x         = x + 0.75;
                e->button.y         = y + 0.25;
                e->button.button    = button;
                e->button.state     = GDK_SHIFT_MASK;
                e->button.time      = GDK_CURRENT_TIME;
                // Runs the handlers before it returns, so the tests can read the counters without
                // pumping events.
                gtk_widget_event(widget, e);
                gdk_event_free(e);
            }
        }

        TEST(Gtk2CustomWidget, PaintsItsSurfaceOnExpose)
        {
            PaintedFixture f;
            // No size was requested, so the allocation is the minimum set by resize().
            EXPECT_EQ(30u, f.w->allocated_width());
            EXPECT_EQ(20u, f.w->allocated_height());
            EXPECT_EQ(1, f.w->paints);

            Snapshot shot(f.w->widget());
            EXPECT_EQ(to_rgb(0, 0, 1), shot.at(0, 0));
            // The last pixel of a 30 by 20 surface, which shows that the paint reached the far
            // corner.
            EXPECT_EQ(to_rgb(0, 0, 1), shot.at(29, 19));
            shot.save("custom_widget_blue");

            // An expose without a change copies the cached surface.
            gtk_widget_queue_draw(f.w->widget());
            pump_events();
            EXPECT_EQ(1, f.w->paints);
        }

        TEST(Gtk2CustomWidget, RedrawRequestsAreCoalescedUntilTheExpose)
        {
            PaintedFixture f;
            // Changing the fields alone repaints nothing; the surface stays blue until a redraw is
            // requested and the expose has run.
            f.w->r = 1.0f; f.w->b = 0.0f;
            f.w->markRedraw();
            f.w->markRedraw();
            f.w->markRedraw();
            // Runs the queue once. The three marks above are for the same widget and give a single
            // draw() call.
            f.ed.ui->redraw();
            EXPECT_EQ(1, f.w->invalidations);

            pump_events();      // the expose allows the next request
            // One paint from showing the widget and one for the three requests together.
            EXPECT_EQ(2, f.w->paints);
            EXPECT_EQ(to_rgb(1, 0, 0), Snapshot(f.w->widget()).at(15, 10));

            f.w->markRedraw();
            f.ed.ui->redraw();
            // A second call reaches the widget because the expose in between has ended the first
            // request.
            EXPECT_EQ(2, f.w->invalidations);
        }

        TEST(Gtk2CustomWidget, NewSizeGivesANewSurfacePaintedOnce)
        {
            PaintedFixture f;
            // Larger than the minimum in both directions, so resize() keeps it and the surface has
            // to be replaced.
            gtk_widget_set_size_request(f.w->widget(), 50, 40);
            pump_events();
            EXPECT_EQ(50u, f.w->allocated_width());
            EXPECT_EQ(40u, f.w->allocated_height());
            // One paint at 30 by 20 when shown and one at 50 by 40.
            EXPECT_EQ(2, f.w->paints);
            // The surface still belongs to the widget, so the test reads it without destroying it.
            cairo_surface_t *s = f.w->get_surface();
            ASSERT_NE(nullptr, s);
            EXPECT_EQ(50, cairo_image_surface_get_width(s));
            EXPECT_EQ(40, cairo_image_surface_get_height(s));
            // Fetching the surface when it is up to date must not paint it again.
            EXPECT_EQ(2, f.w->paints);
            EXPECT_EQ(to_rgb(0, 0, 1), Snapshot(f.w->widget()).at(49, 39));
        }

        TEST(Gtk2CustomWidget, DoubleClickReachesButtonPressThreeTimes)
        {
            PaintedFixture f;
            // GDK reports the second click of a pair as a plain press followed by a
            // GDK_2BUTTON_PRESS. Two presses and one double press are therefore one double click,
            // and button_press() sees all three.
            send_button(f.w->widget(), GDK_BUTTON_PRESS, 3, 4, 1);
            send_button(f.w->widget(), GDK_BUTTON_PRESS, 3, 4, 1);
            send_button(f.w->widget(), GDK_2BUTTON_PRESS, 3, 4, 1);
            EXPECT_EQ(3, f.w->presses);
            EXPECT_EQ(3, f.w->last_x);      // truncated toward zero
            EXPECT_EQ(4, f.w->last_y);
            EXPECT_EQ(size_t(GDK_SHIFT_MASK), f.w->last_state);
            // The triple press is passed on in the same way and adds one more call.
            send_button(f.w->widget(), GDK_3BUTTON_PRESS, 3, 4, 1);
            EXPECT_EQ(4, f.w->presses);
        }

        TEST(Gtk2CustomWidget, RealClickArrivesWithWidgetCoordinatesAndGdkCodes)
        {
            PaintedFixture f;
            // Goes through the X server, so this also covers the event mask of the widget's
            // window, which send_button() bypasses.
            ASSERT_TRUE(pointer_click(f.w->widget(), 7, 9, 3));
            EXPECT_EQ(1, f.w->presses);
            EXPECT_EQ(1, f.w->releases);
            EXPECT_EQ(7, f.w->last_x);
            EXPECT_EQ(9, f.w->last_y);
            // Written last by the release, so this checks the button of the release event.
            EXPECT_EQ(3u, f.w->last_button);
            // The release reports the button that was still held.
            EXPECT_EQ(size_t(GDK_BUTTON3_MASK), f.w->last_state & GDK_BUTTON3_MASK);
        }

        TEST(Gtk2CustomWidget, RealWheelArrivesAsGdkScrollDirection)
        {
            PaintedFixture f;
            // X reports the wheel as buttons 4 and 5, and GDK turns these into scroll events for
            // up and down.
            ASSERT_TRUE(pointer_click(f.w->widget(), 12, 6, 4));
            ASSERT_TRUE(pointer_click(f.w->widget(), 12, 6, 5));
            EXPECT_EQ(std::vector<size_t>({ size_t(GDK_SCROLL_UP), size_t(GDK_SCROLL_DOWN) }), f.w->scrolls);
            EXPECT_EQ(12, f.w->last_x);
            EXPECT_EQ(6, f.w->last_y);
            // The wheel must not show up as a button press as well.
            EXPECT_EQ(0, f.w->presses);
        }

        TEST(Gtk2CustomWidget, GtkDestroyCutsBothLinks)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            PaintedWidget *w = new PaintedWidget(ed.ui);
            ed.ui->addWidget(w);
            ed.show(w->widget());
            // Destroying the toplevel destroys the child widget with it, so the custom widget
            // learns of its end from GTK and not from its own ui.
            gtk_widget_destroy(ed.window);
            // Cleared so that the editor is not left with a pointer to the destroyed window.
            ed.window = nullptr;
            pump_events();
            EXPECT_EQ(1, w->destroys);
            // The pointer to the GTK widget must be cleared too, since the C++ object outlives it
            // here and still receives the calls below.
            EXPECT_FALSE(w->has_gtk_widget());
            w->markRedraw();        // still safe: nothing to invalidate
            ed.ui->redraw();
        }

        TEST(Gtk2CustomWidget, TypeNameTakesTheFirstFreeNumber)
        {
            // Same class and instance sizes as GObject and no init functions: the probe types only
            // occupy names and are not instantiated.
            static const GTypeInfo info = { sizeof(GObjectClass), NULL, NULL, NULL, NULL, NULL,
                                            sizeof(GObject), 0, NULL, NULL };
            // Takes numbers 0 and 1 by hand, so the first free one is 2. Static types stay
            // registered until the process ends, so the probe name must not be used for anything
            // else.
            g_type_register_static(G_TYPE_OBJECT, "UrxProbeType-v0", &info, GTypeFlags(0));
            g_type_register_static(G_TYPE_OBJECT, "UrxProbeType-v1", &info, GTypeFlags(0));
            GType t = gtk2_register_versioned_type(G_TYPE_OBJECT, "UrxProbeType", &info);
            // A type of 0 would mean that the registration failed.
            ASSERT_NE(GType(0), t);
            EXPECT_STREQ("UrxProbeType-v2", g_type_name(t));

            // Custom widgets share one type of that family.
            Gtk2Editor ed(&test_variant_metadata, false);
            PaintedWidget *a = new PaintedWidget(ed.ui);
            PaintedWidget *b = new PaintedWidget(ed.ui);
            ed.ui->addWidget(a);
            ed.ui->addWidget(b);
            EXPECT_EQ(G_OBJECT_TYPE(a->widget()), G_OBJECT_TYPE(b->widget()));
            // Compares the 18 characters of the prefix and leaves the number open, since it
            // depends on which names are already taken in the process.
            EXPECT_EQ(0, strncmp(G_OBJECT_TYPE_NAME(a->widget()), "Gtk2CustomWidget-v", 18));
            // These two were never put into a window, so no parent destroys them.
            gtk_widget_destroy(a->widget());
            gtk_widget_destroy(b->widget());
        }

        // Items that have no GTK widget of their own, such as graph parts and ports, cast to null.
        // A container accepts them without a message and without gaining a GTK child.
        TEST(Gtk2Widget, CastKnowsTheToolkitKinds)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *box = ed.create(W_HBOX);
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(box, Gtk2Widget::cast(box));
            for (widget_t kind: { W_TEXT, W_DOT, W_AXIS, W_MARKER, W_MESH, W_BASIS, W_CENTER, W_PORT })
            {
                IWidget *w = ed.ui->createWidget(kind);
                ASSERT_NE(nullptr, w) << widget_type(kind);
                EXPECT_EQ(nullptr, Gtk2Widget::cast(w)) << widget_type(kind);

                // Captured for each kind separately, so a message is reported with the kind that
                // caused it.
                testing::internal::CaptureStderr();
                box->add(w);
                EXPECT_EQ("", testing::internal::GetCapturedStderr()) << widget_type(kind);
            }
            GList *children = gtk_container_get_children(GTK_CONTAINER(box->widget()));
            // An empty GList is a null pointer, for which g_list_length() gives 0.
            EXPECT_EQ(0u, g_list_length(children));
            // Frees the list cells only; the children would still belong to the container.
            g_list_free(children);
            gtk_widget_destroy(box->widget());
        }

        // The counterpart of the silent add() above: here the child is a real GTK widget, but the
        // label cannot hold it, so the call reports an error and leaves the child without a
        // parent.
        TEST(Gtk2Widget, AddToANonContainerSaysSo)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *label = ed.create(W_LABEL);
            Gtk2Widget *child = ed.create(W_LABEL);
            testing::internal::CaptureStderr();
            label->add(child);
            EXPECT_EQ("[ERR] Could not cast widget to container\n", testing::internal::GetCapturedStderr());
            EXPECT_EQ(nullptr, gtk_widget_get_parent(child->widget()));
            // As the child was not taken in, destroying the label does not reach it and each needs
            // its own call.
            gtk_widget_destroy(label->widget());
            gtk_widget_destroy(child->widget());
        }

        TEST(Gtk2Widget, ExpandAndFillFlags)
        {
            struct case_t { const char *att; const char *value; bool flag; };
            // Each row sets one attribute, yet its flag is expected from both expand() and fill().
            // "True" and "TRUE" count as true whatever their case, as does "1", while "yes" counts
            // as false.
            const case_t cases[] =
            {
                { "expand", "TRUE", true }, { "expand", "True", true }, { "expand", "1", true },
                { "expand", "yes", false }, { "expand", "0", false },
                { "fill", "true", true }, { "fill", "false", false }
            };
            Gtk2Editor ed(&test_variant_metadata, false);
            for (const case_t &c: cases)
            {
                Gtk2Widget *w = ed.create(W_LABEL, { { c.att, c.value } });
                EXPECT_EQ(c.flag, w->expand()) << c.att << "=" << c.value;
                EXPECT_EQ(c.flag, w->fill()) << c.att << "=" << c.value;
                gtk_widget_destroy(w->widget());
            }
        }

        TEST(Gtk2Widget, VisibilityFollowsThePortOntoGtk)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *box = ed.create(W_VBOX);
            // The label is shown while the port's value matches the key, here 1.
            Gtk2Widget *label = ed.create(W_LABEL, { { "visibility_id", "enabled" }, { "visibility_key", "1" } });
            box->add(label);
            ed.show(box->widget());
            EXPECT_TRUE(gtk_widget_get_visible(label->widget()));

            TestUIPort *enabled = ed.find("enabled");
            // The new value has to be in place before notifyAll(), because the listeners read the
            // port when they are told.
            enabled->setValue(0.0f);
            enabled->notifyAll();
            EXPECT_FALSE(gtk_widget_get_visible(label->widget()));
            // A hidden widget stays hidden when its window shows everything.
            gtk_widget_show_all(ed.window);
            EXPECT_FALSE(gtk_widget_get_visible(label->widget()));

            // Back at the key value, the label must show itself again without another show call on
            // the window.
            enabled->setValue(1.0f);
            enabled->notifyAll();
            EXPECT_TRUE(gtk_widget_get_visible(label->widget()));
        }

        TEST(Gtk2Container, EndPaintsTheBackgroundColour)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            ColouredContainer *c = new ColouredContainer(ed.ui);
            ed.ui->addWidget(c);
            c->colour(1.0f, 0.5f, 0.0f);
            // Copies the colour into the GTK style, so it has to come after colour().
            c->end();
            // The style belongs to the widget and is not released here.
            GtkRcStyle *style = gtk_widget_get_modifier_style(c->widget());
            // Without this flag GTK ignores the bg entry, so the components below would mean
            // nothing.
            ASSERT_TRUE(style->color_flags[GTK_STATE_NORMAL] & GTK_RC_BG);
            EXPECT_EQ(65535, style->bg[GTK_STATE_NORMAL].red);
            // 0.5 * 65535 is 32767.5, and the fraction is cut off.
            EXPECT_EQ(32767, style->bg[GTK_STATE_NORMAL].green);
            EXPECT_EQ(0, style->bg[GTK_STATE_NORMAL].blue);
            gtk_widget_destroy(c->widget());
        }
    }
}

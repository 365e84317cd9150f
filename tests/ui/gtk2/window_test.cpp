// The root window: the frame of ears and title bar, the toplevel's size,
// the redraw timer and the activation calls.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <metadata/dyna_processor.h>
#include <ui/gtk2/gtk2_mount_stud.h>
#include <ui/gtk2/gtk2_window.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>
#include <ui/support/test_variant.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Gives the tests a read-only view of the window's timer id, mapped flag and toplevel,
            // so they can compare them around show, hide and map.
            class ProbeWindow: public Gtk2Window
            {
                public:
                    explicit ProbeWindow(plugin_ui *ui): Gtk2Window(ui) {}
                    // 0 stands for no timer; GLib never gives a source the id 0.
                    guint   timer() const { return redraw_timer; }
                    bool    is_mapped() const { return mapped; }
                    GtkWidget *top() const { return toplevel; }
            };

            class ProbeStud: public Gtk2MountStud
            {
                public:
                    explicit ProbeStud(plugin_ui *ui): Gtk2MountStud(ui) {}
                    // A std::string must not be built from a null pointer, so a stud without text
                    // reads as empty.
                    std::string label() const { return (text != NULL) ? text : ""; }
                    long        form() const { return angle; }
            };

            // Counts the paints the redraw queue leads to.
            class CountingWidget: public Gtk2CustomWidget
            {
                public:
                    int paints = 0;
                    explicit CountingWidget(plugin_ui *ui): Gtk2CustomWidget(ui, W_LED, GTK_TYPE_WIDGET) {}
                    using Gtk2CustomWidget::draw;
                    // The using declaration above keeps other overloads of draw visible, which
                    // this override would otherwise hide.
                    virtual void draw(cairo_t *cr)
                    {
                        ++paints;
                        cairo_set_source_rgb(cr, 1, 0, 0);
                        cairo_paint(cr);
                    }
                    // Asks for 16 by 16 whatever size comes in, so that there is an area to paint;
                    // a widget without one would give the counter nothing to count.
                    virtual void resize(size_t &w, size_t &h) { w = 16; h = 16; }
            };

            // Puts probes in place of the root window and the studs and leaves other kinds to the
            // base factory, so the window under test is assembled by the real code while the tests
            // keep pointers to its parts.
            class ProbeFactory: public Gtk2WidgetFactory
            {
                public:
                    // In order of creation, which the tests rely on: left ear, title bar, right
                    // ear.
                    std::vector<ProbeStud *>    studs;
                    ProbeWindow                *window = nullptr;

                    ProbeFactory(): Gtk2WidgetFactory(NULL) {}
                    using Gtk2WidgetFactory::createWidget;
                    virtual IWidget *createWidget(plugin_ui *ui, widget_t kind)
                    {
                        if (kind == W_PLUGIN)
                            return root_window = window = new ProbeWindow(ui);
                        if (kind == W_MSTUD)
                        {
                            studs.push_back(new ProbeStud(ui));
                            return studs.back();
                        }
                        return Gtk2WidgetFactory::createWidget(ui, kind);
                    }
            };

            // The frame as GTK holds it: event box, hbox of ear, column, ear.
            struct frame_t
            {
                GtkWidget *left, *column, *right, *title;
            };

            // Goes by position, as the struct describes: hbox children 0, 1 and 2, then the
            // column's first child as the title bar. The column has to be found before its own
            // children can be listed.
            frame_t frame_of(GtkWidget *root)
            {
                frame_t f;
                GtkWidget *hbox = gtk_bin_get_child(GTK_BIN(root));
                GList *row = gtk_container_get_children(GTK_CONTAINER(hbox));
                f.left      = GTK_WIDGET(g_list_nth_data(row, 0));
                f.column    = GTK_WIDGET(g_list_nth_data(row, 1));
                f.right     = GTK_WIDGET(g_list_nth_data(row, 2));
                g_list_free(row);
                GList *col = gtk_container_get_children(GTK_CONTAINER(f.column));
                f.title     = GTK_WIDGET(g_list_nth_data(col, 0));
                g_list_free(col);
                return f;
            }

            // A window of the test variant, built as the layout builder does.
            struct WindowFixture
            {
                // Declared before ed because members are initialised in this order and ed's
                // constructor is handed the factory; swapped, it would get an uninitialised
                // pointer.
                ProbeFactory   *factory;
                Gtk2Editor      ed;
                ProbeWindow    *w;
                CountingWidget *counter;

                explicit WindowFixture(const attributes_t &attributes = attributes_t()):
                    factory(new ProbeFactory()), ed(&test_variant_metadata, false, &builtin_resource_set, factory)
                {
                    // The editor is told not to build a layout, so this counter is the window's
                    // only content. It must exist and be known to the ui before create() can take
                    // it as a child.
                    counter = new CountingWidget(ed.ui);
                    ed.ui->addWidget(counter);
                    // The cast holds because ProbeFactory makes a ProbeWindow for W_PLUGIN.
                    w = static_cast<ProbeWindow *>(ed.create(W_PLUGIN, attributes, { counter }));
                }
            };
        }

        TEST(Gtk2Window, FramesTheLayoutWithEarsAndTitleBar)
        {
            WindowFixture f;
            ASSERT_EQ(3u, f.factory->studs.size());
            // The title bar's text is the texts of both ears with two spaces between, and each of
            // the three places has its own angle: 0 left, 2 title, 1 right.
            const struct { const char *text; long angle; } expected[] =
                { { "URX", 0 }, { "URX  TP1", 2 }, { "TP1", 1 } };
            for (size_t i = 0; i < 3; ++i)
            {
                EXPECT_EQ(expected[i].text, f.factory->studs[i]->label()) << i;
                EXPECT_EQ(expected[i].angle, f.factory->studs[i]->form()) << i;
            }

            GtkWidget *root = static_cast<GtkWidget *>(f.factory->root_widget());
            ASSERT_NE(nullptr, root);
            EXPECT_TRUE(GTK_IS_EVENT_BOX(root));
            frame_t fr = frame_of(root);
            // The order of creation was checked above; this ties it to the place each stud really
            // has in the GTK tree.
            EXPECT_EQ(f.factory->studs[0]->widget(), fr.left);
            EXPECT_EQ(f.factory->studs[1]->widget(), fr.title);
            EXPECT_EQ(f.factory->studs[2]->widget(), fr.right);
            // The layout's children follow the title bar in the column.
            EXPECT_EQ(fr.column, gtk_widget_get_parent(f.counter->widget()));
        }

        TEST(Gtk2Window, RackMountShowsEarsOrTitleBar)
        {
            WindowFixture f;
            f.ed.show();
            frame_t fr = frame_of(static_cast<GtkWidget *>(f.factory->root_widget()));
            EXPECT_TRUE(gtk_widget_get_visible(fr.left));
            EXPECT_TRUE(gtk_widget_get_visible(fr.right));
            EXPECT_FALSE(gtk_widget_get_visible(fr.title));

            // The port drives the frame: 1 shows the ears and hides the title bar, 0 does the
            // reverse.
            IUIPort *mount = f.ed.ui->port("ui:mount_stud");
            mount->setValue(0.0f);
            mount->notifyAll();
            pump_events();
            EXPECT_FALSE(gtk_widget_get_visible(fr.left));
            EXPECT_FALSE(gtk_widget_get_visible(fr.right));
            EXPECT_TRUE(gtk_widget_get_visible(fr.title));

            mount->setValue(1.0f);
            // No pump_events() this time: the visibility must already have changed when
            // notifyAll() returns.
            mount->notifyAll();
            EXPECT_TRUE(gtk_widget_get_visible(fr.left));
            EXPECT_FALSE(gtk_widget_get_visible(fr.title));
        }

        TEST(Gtk2Window, WidthGivenHeightNatural)
        {
            // A negative height counts as none given, so the window takes the height its content
            // requests, while the width of 640 is applied as it stands.
            WindowFixture f({ { "width", "640" }, { "height", "-5" } });
            f.ed.show();
            GtkRequisition r;
            gtk_widget_size_request(static_cast<GtkWidget *>(f.factory->root_widget()), &r);
            gint w = 0, h = 0;
            gtk_window_get_size(GTK_WINDOW(f.ed.window), &w, &h);
            EXPECT_EQ(640, w);
            EXPECT_EQ(r.height, h);
            EXPECT_TRUE(gtk_window_get_resizable(GTK_WINDOW(f.ed.window)));
            Snapshot shot(f.ed.window);
            // Checks the width in the picture too, not only the size GTK reports.
            EXPECT_EQ(640, shot.width());
        }

        TEST(Gtk2Window, ResizableFalseFixesTheToplevel)
        {
            // Capitals are accepted in the value. The test above shows the default, a resizable
            // window.
            WindowFixture f(attributes_t{ { "resizable", "FALSE" } });
            f.ed.show();
            EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(f.ed.window)));
        }

        TEST(Gtk2Window, MapAndUnmapDriveTimerAndWrapper)
        {
            WindowFixture f;
            f.ed.show();
            ASSERT_EQ(f.ed.window, f.w->top());
            // The wrapper records its calls in order, so comparing the whole list also catches a
            // call made twice.
            EXPECT_EQ(std::vector<std::string>({ "activated" }), f.ed.wrapper.events);
            EXPECT_TRUE(f.w->is_mapped());
            const guint timer = f.w->timer();
            ASSERT_NE(0u, timer);
            // NULL means the default main context. The lookup proves that the id belongs to a live
            // source and is not just a stored number.
            EXPECT_NE(nullptr, g_main_context_find_source_by_id(NULL, timer));

            // Shown again while mapped: still the one timer.
            f.w->show();
            EXPECT_EQ(timer, f.w->timer());
            EXPECT_EQ(1u, f.ed.wrapper.events.size());

            gtk_widget_hide(f.ed.window);
            pump_events();
            EXPECT_EQ(std::vector<std::string>({ "activated", "deactivated" }), f.ed.wrapper.events);
            EXPECT_FALSE(f.w->is_mapped());
            EXPECT_EQ(0u, f.w->timer());
            // Looks for a source by its user data, not its id: a timer left running with this
            // window as its data would be found even though the stored id is 0.
            EXPECT_EQ(nullptr, g_main_context_find_source_by_user_data(NULL, f.w));

            gtk_widget_show(f.ed.window);
            pump_events();
            EXPECT_EQ(std::vector<std::string>({ "activated", "deactivated", "activated" }), f.ed.wrapper.events);
            // Only checked for being set; the new timer need not have the old one's id.
            EXPECT_NE(0u, f.w->timer());
        }

        TEST(Gtk2Window, TimerFlushesTheRedrawQueue)
        {
            WindowFixture f;
            f.ed.show();
            // Read after show(), so the paints that come with the first display are not counted.
            const int before = f.counter->paints;
            f.counter->markRedraw();
            // Blocking iterations: the 50 ms timeout is what wakes the loop.
            for (int i = 0; (i < 500) && (f.counter->paints == before); ++i)
                gtk_main_iteration();
            // The loop stops as soon as the count changes, so one mark has to lead to exactly one
            // paint, not to several in the same iteration.
            EXPECT_EQ(before + 1, f.counter->paints);
        }

        TEST(Gtk2Window, WindowWithoutGtkWindowGetsNoTimer)
        {
            WindowFixture f;
            // The root sits in a plain box that is in no GtkWindow, so there is no toplevel to be
            // found. show() must then start no timer and report no activation.
            GtkWidget *holder = gtk_vbox_new(FALSE, 0);
            gtk_container_add(GTK_CONTAINER(holder), static_cast<GtkWidget *>(f.factory->root_widget()));
            EXPECT_EQ(nullptr, f.w->top());
            f.w->show();
            EXPECT_EQ(0u, f.w->timer());
            EXPECT_TRUE(f.ed.wrapper.events.empty());
            // Nothing else owns the box; destroying it destroys the root widget inside it as well.
            gtk_widget_destroy(holder);
        }

        // The host may destroy its window before or after the editor.
        TEST(Gtk2Window, EditorDestroyedBeforeTheGtkWindow)
        {
            Gtk2Editor ed(&dyna_processor_mono_metadata::metadata, true);
            ed.show();
            // The test keeps the window and clears the editor's pointer, because it destroys the
            // window itself further down.
            GtkWidget *window = ed.window;
            ed.window = nullptr;
            ed.ui->destroy();
            // Hiding after the editor is gone would run any unmap handler still connected, on a
            // window object that no longer exists. The event list below therefore has to end at
            // "activated", without a "deactivated".
            gtk_widget_hide(window);
            gtk_widget_destroy(window);
            pump_events();
            EXPECT_EQ(std::vector<std::string>({ "activated" }), ed.wrapper.events);
        }

        TEST(Gtk2Window, VariantLayoutBuildsAFramedWindow)
        {
            Gtk2Editor ed(&dyna_processor_mono_metadata::metadata, true);
            GtkWidget *root = static_cast<GtkWidget *>(ed.factory->root_widget());
            ASSERT_NE(nullptr, root);
            ed.show();
            frame_t fr = frame_of(root);
            EXPECT_TRUE(GTK_IS_VBOX(fr.column));
            GtkRequisition r;
            gtk_widget_size_request(root, &r);
            // Lower bounds only: they tell a filled layout from an empty frame without tying the
            // test to exact font sizes.
            EXPECT_GT(r.width, 400);
            EXPECT_GT(r.height, 300);
        }
    }
}

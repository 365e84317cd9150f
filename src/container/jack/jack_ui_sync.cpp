/*
 * Runs as a timer callback on the state it is given: a tick moves fresh values from the processing
 * side to the editor, and a lost server is reported through a dialog. At a slower pace it redraws
 * the window icon from the plug-in's inline display, and then only when a redraw was asked for.
 */
#include <container/jack/jack_ui_sync.h>

#include <dsp/dsp.h>

namespace urx
{
    namespace
    {
        constexpr size_t ICON_SIZE = 128;
        // The icon is redrawn when the count before a tick passes this, on
        // every 11th tick: about twice a second.
        constexpr size_t ICON_TICKS = 9;

        void report_shutdown(ui_timer_state *state)
        {
            GtkWidget *dialog = gtk_message_dialog_new(GTK_WINDOW(state->window), GtkDialogFlags(0),
                                                       GTK_MESSAGE_WARNING, GTK_BUTTONS_OK,
                                                       "JACK backend has been shutdown. Further sound processing is not possible. "
                                                       "Please consider to save the configuration of the plugin before shutting it down.");
            if (dialog != nullptr)
            {
                gtk_dialog_run(GTK_DIALOG(dialog));
                gtk_widget_destroy(dialog);
            }
            // Once is enough, also when the dialog could not be made.
            state->shutdown_reported = true;
        }

        void refresh_icon(ui_timer_state *state)
        {
            dsp_context_t ctx;
            dsp::start(&ctx);
            canvas_data_t *data = state->wrapper->render_inline_display(ICON_SIZE, ICON_SIZE);
            dsp::finish(&ctx);

            // With nothing drawn the window keeps the icon it has.
            if ((data == nullptr) || (data->pixels == nullptr) || (data->width == 0) || (data->height == 0))
                return;

            // cairo's native-endian ARGB words to the R, G, B, A bytes of a pixbuf.
            if (data->stride == data->width * 4)
                dsp::rgba32_to_bgra32(data->pixels, data->pixels, data->width * data->height);
            else
                for (size_t y = 0; y < data->height; ++y)
                {
                    // Padded rows are converted one by one, so the bytes between width * 4 and
                    // stride are left alone.
                    uint8_t *row = &data->pixels[y * data->stride];
                    dsp::rgba32_to_bgra32(row, row, data->width);
                }

            // The pixbuf only points at the canvas pixels: no copy is made, and the null destroy
            // function leaves them with the canvas.
            GdkPixbuf *pb = gdk_pixbuf_new_from_data(data->pixels, GDK_COLORSPACE_RGB, TRUE, 8,
                                                     int(data->width), int(data->height), int(data->stride), nullptr, nullptr);
            if (pb == nullptr)
                return;
            gtk_window_set_icon(GTK_WINDOW(state->window), pb);
            // The window took its own reference to the icon; this drops ours.
            g_object_unref(pb);
        }
    }

    gboolean jack_ui_synchronize(gpointer arg)
    {
        ui_timer_state *state = static_cast<ui_timer_state *>(arg);

        const bool ok = state->wrapper->transfer_dsp_to_ui();
        if ((!ok) && (!state->shutdown_reported))
            report_shutdown(state);

        if (state->ticks++ > ICON_TICKS)
        {
            state->ticks = 0;
            // The test also marks the requests as seen, so it is made only on a tick that can
            // redraw the icon.
            if (state->wrapper->test_display_draw())
                refresh_icon(state);
        }
        // TRUE keeps the timer running, also after a shutdown was reported.
        return TRUE;
    }
}

// PNG images of the resource tables as cairo surfaces.
#include <string.h>
#include <vector>
#include <gtest/gtest.h>
#include <ui/gtk2/builtin_image.h>
#include <ui/resource.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Returns the table row and not a decoded surface, so that a test can build damaged
            // copies from the real bytes.
            const resource_t *builtin_png(const char *name)
            {
                return find_resource(&builtin_resource_set, RESOURCE_PNG, name);
            }
        }

        TEST(Gtk2BuiltinImage, LoadsTheLogos)
        {
            for (const char *name: { "pelo-logo.png", "vemta-logo.png" })
            {
                cairo_surface_t *s = load_image(name);
                ASSERT_NE(nullptr, s) << name;
                // Cairo reports a failed decode through a surface with an error status, so a
                // pointer that is not null proves little by itself.
                EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(s));
                EXPECT_EQ(60, cairo_image_surface_get_width(s)) << name;
                EXPECT_EQ(18, cairo_image_surface_get_height(s)) << name;
                // The caller owns the surface that load_image() returns.
                cairo_surface_destroy(s);
            }
        }

        TEST(Gtk2BuiltinImage, OtherRowsAndUnknownNamesGiveNull)
        {
            // This name is looked up as an image and must not match a row of another kind. The
            // upper-case name below shows that case matters.
            EXPECT_EQ(nullptr, load_image("theme.xml"));
            EXPECT_EQ(nullptr, load_image("no-such-logo.png"));
            EXPECT_EQ(nullptr, load_image("PELO-LOGO.PNG"));
            EXPECT_EQ(nullptr, load_image(nullptr));
        }

        // Stored bytes that do not decode load as null, not as cairo's error
        // surface, whose use as a source would break the caller's context.
        TEST(Gtk2BuiltinImage, BrokenImagesGiveNull)
        {
            const resource_t *logo = builtin_png("pelo-logo.png");
            ASSERT_NE(nullptr, logo);
            const unsigned char *bytes = static_cast<const unsigned char *>(logo->data);

            std::vector<unsigned char> garbled(bytes, bytes + logo->size);
            // Leaves the first 16 bytes alone, which include the 8-byte PNG signature. The data
            // still starts like a PNG, so the failure has to be noticed further on in the decoder.
            for (size_t i = 16; i < garbled.size(); i += 7)
                garbled[i] ^= 0x5a;
            const unsigned char not_png[] = "not a PNG file at all";

            // The rows point into the logo's bytes and the garbled vector, so both must outlive
            // the table. The RESOURCE_END row stops the search.
            const resource_t table[] =
            {
                { RESOURCE_PNG, "cut.png",      bytes,          logo->size / 2 },
                { RESOURCE_PNG, "empty.png",    bytes,          0 },
                { RESOURCE_PNG, "garbled.png",  garbled.data(), garbled.size() },
                { RESOURCE_PNG, "text.png",     not_png,        sizeof(not_png) },
                { RESOURCE_PNG, "whole.png",    bytes,          logo->size },
                { RESOURCE_END, nullptr,        nullptr,        0 }
            };
            for (const char *name: { "cut.png", "empty.png", "garbled.png", "text.png" })
                EXPECT_EQ(nullptr, load_image(name, table)) << name;

            // The undamaged bytes load through the same table, so the nulls above come from the
            // contents and not from the lookup.
            cairo_surface_t *whole = load_image("whole.png", table);
            ASSERT_NE(nullptr, whole);
            cairo_surface_destroy(whole);
        }
    }
}

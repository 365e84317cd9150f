// The LV2 editor's port events on arbitrary bytes: a float for an indexed
// port, the latency, or an atom message on out_ui, handed over in a buffer
// of exactly the input's size, so that reading past what the host passed is
// caught. Input: one byte that picks the variant, one that picks the port
// (0: out_ui, 1: the latency, others: the indexed port of that number), then
// the buffer. URIDs are numbered from 1 in a fixed order, so inputs replay
// alike. The editors are built with the toolkit-independent factory: no
// display, the same ports and message readers.

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <container/lv2ui/lv2ui_variants.h>
#include <container/lv2ui/lv2ui_wrapper.h>
#include <dsp/dsp.h>
#include <ui/widget_factory.h>

namespace
{
    using namespace urx;

    class Map
    {
        public:
            std::vector<std::string>    uris;
            LV2_URID_Map                map_feature;
            LV2_URID_Unmap              unmap_feature;

            Map(): map_feature{ this, map }, unmap_feature{ this, unmap } {}

            static LV2_URID map(LV2_URID_Map_Handle h, const char *uri)
            {
                Map *self = static_cast<Map *>(h);
                for (size_t i = 0; i < self->uris.size(); ++i)
                    if (self->uris[i] == uri)
                        return LV2_URID(i + 1);
                self->uris.push_back(uri);
                return LV2_URID(self->uris.size());
            }

            static const char *unmap(LV2_URID_Unmap_Handle h, LV2_URID urid)
            {
                Map *self = static_cast<Map *>(h);
                return ((urid >= 1) && (urid <= self->uris.size())) ? self->uris[urid - 1].c_str() : nullptr;
            }
    };

    void ignore_write(LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void *)
    {
    }

    class Harness
    {
        public:
            Map                     map;
            LV2_Feature             map_feature;
            LV2_Feature             unmap_feature;
            const LV2_Feature      *features[3];
            LV2UIWrapper           *editors[8];
            LV2_URID                event_transfer;

            Harness():
                map_feature{ LV2_URID__map, &map.map_feature },
                unmap_feature{ LV2_URID__unmap, &map.unmap_feature },
                features{ &map_feature, &unmap_feature, nullptr }
            {
                // The editor reads the global configuration from HOME.
                char home[] = "/tmp/urx-fuzz-home-XXXXXX";
                if (mkdtemp(home) == nullptr)
                    __builtin_trap();
                setenv("HOME", home, 1);
                dsp::init();
                for (size_t i = 0; i < lv2ui_variants_count; ++i)
                {
                    const lv2ui_variant_t &v = lv2ui_variants[i];
                    plugin_ui *ui       = new plugin_ui(v.metadata, new IWidgetFactory(""));
                    LV2Extensions *ext  = new LV2Extensions(features, v.plugin_uri, this, ignore_write);
                    editors[i]          = new LV2UIWrapper(ui, ext);
                    if (!editors[i]->init())
                        __builtin_trap();
                }
                event_transfer  = Map::map(&map, LV2_ATOM__eventTransfer);
            }
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built once and kept: the editors stay reachable, so they are no leak.
    static Harness *h = new Harness();
    if (size < 2)
        return 0;

    LV2UIWrapper *editor    = h->editors[data[0] % lv2ui_variants_count];
    const long latency      = editor->get_latency_index();
    const long out_ui       = latency - 1;
    uint32_t index;
    uint32_t format         = 0;
    switch (data[1])
    {
        case 0:
            index   = uint32_t(out_ui);
            format  = h->event_transfer;
            break;
        case 1:
            index   = uint32_t(latency);
            break;
        default:
            index   = uint32_t(data[1] - 2) % uint32_t(out_ui + 2);
            break;
    }

    const std::vector<uint8_t> buffer(data + 2, data + size);
    editor->port_event(index, uint32_t(buffer.size()), format, buffer.empty() ? nullptr : buffer.data());
    return 0;
}

/*
 * Implements the C entry points that a VST host calls through the AEffect structure, and creates
 * or frees the instance behind them. vst_instantiate() picks the plugin by its numeric id, and
 * vst_wrap_plugin() ties it to a VSTWrapper stored in effect->object. Host calls recover the
 * wrapper from that field, so a null effect or wrapper is ignored or answered with zero. Audio
 * goes to the wrapper's run methods, parameter values to its parameter ports and other requests
 * through vst_dispatcher(). The close opcode ends the instance through vst_finalize(), after which
 * the host must not use the effect.
 */
#include <container/vst/vst_callbacks.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include <container/vst/vst_parameter_mapping.h>
#include <container/vst/vst_parameter_port.h>
#include <container/vst/wrapper/vst_wrapper.h>
#include <dsp/dsp.h>
#include <metadata/format.h>
#include <plugins/plugin_factory.h>

namespace urx
{
    namespace
    {
        VSTWrapper *wrapper_of(AEffect *effect)
        {
            return (effect != nullptr) ? static_cast<VSTWrapper *>(effect->object) : nullptr;
        }

        const plugin_metadata_t *metadata_of(VSTWrapper *w)
        {
            return ((w != nullptr) && (w->get_plugin() != nullptr)) ? w->get_plugin()->get_metadata() : nullptr;
        }

        // A frame count the run cycle can take.
        size_t frames_of(int32_t frames)
        {
            // A negative count cast directly to size_t would become huge, so -1 turns into 0
            // frames instead.
            return (frames > 0) ? size_t(frames) : 0;
        }

        // Returns 1 when text was written and 0 for an index without a parameter or a null buffer.
        // An opcode other than label or display is treated as the name request, the only other one
        // the dispatcher sends here.
        intptr_t parameter_text(VSTWrapper *w, int32_t opcode, int32_t index, char *buf)
        {
            VSTParameterPort *p = w->parameter(index);
            if ((p == nullptr) || (buf == nullptr))
                return 0;
            const port_t *meta = p->metadata();

            switch (opcode)
            {
                case VST_EFF_GET_PARAM_LABEL:
                    vst_get_parameter_label(meta, buf, VST_PARAM_TEXT_SIZE);
                    break;
                case VST_EFF_GET_PARAM_DISPLAY:
                    format_value(buf, VST_PARAM_TEXT_SIZE, meta, p->getValue(), -1);
                    break;
                default:
                    vst_copy_text(buf, VST_PARAM_TEXT_SIZE, meta->id);
                    // An id whose length equals the buffer size is trimmed too, because the
                    // terminator takes one byte.
                    if (strlen(meta->id) >= VST_PARAM_TEXT_SIZE)
                        fprintf(stderr, "[WRN] parameter name was trimmed from %s to %s !!!\n", meta->id, buf);
                    break;
            }
            return 1;
        }

        // Only a synth effect claims the MIDI features below; 0 covers a non-synth effect, a null
        // string and an unlisted feature.
        intptr_t can_do(AEffect *effect, const char *what)
        {
            static const char * const midi_features[] = {
                "receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents", "sendVstMidiEvent", nullptr
            };
            if ((!(effect->flags & VST_FLAG_IS_SYNTH)) || (what == nullptr))
                return 0;
            for (const char * const *f = midi_features; *f != nullptr; ++f)
                if (strcmp(what, *f) == 0)
                    return 1;
            return 0;
        }
    }

    // Zero marks a missing or malformed uid. The length must be exactly four because the
    // characters are read by fixed position.
    int32_t vst_cconst(const char *vst_uid)
    {
        if (vst_uid == nullptr)
        {
            fprintf(stderr, "[ERR] Not defined cconst\n");
            return 0;
        }
        if (strlen(vst_uid) != 4)
        {
            fprintf(stderr, "[ERR] Invalid cconst: %s\n", vst_uid);
            return 0;
        }
        return vst_fourcc(vst_uid[0], vst_uid[1], vst_uid[2], vst_uid[3]);
    }

    // Packs major, minor and micro into decimal digits, capping minor at 9 and micro at 99 so
    // neither spills into the next field. 0x010203 gives 1000 + 200 + 3 = 1203, and 0x010c78
    // (1.12.120) gives 1000 + 900 + 99 = 1999.
    int32_t vst_version(uint32_t version)
    {
        const uint32_t major = (version >> 16) & 0xff;
        const uint32_t minor = (version >> 8) & 0xff;
        const uint32_t micro = version & 0xff;
        return int32_t(major * 1000 + ((minor < 9) ? minor : 9) * 100 + ((micro < 99) ? micro : 99));
    }

    bool vst_has_widget_factory(int32_t unique_id)
    {
        for (size_t i = 0; i < plugin_factories_count; ++i)
            if (vst_cconst(plugin_factories[i].metadata->vst_uid) == unique_id)
                return true;
        return false;
    }

    // The first factory with a matching id decides the outcome: if its create() returns null, the
    // search ends without trying others. Null also means that no factory has the id.
    AEffect *vst_instantiate(const char *bundle_path, int32_t unique_id, vst_host_callback_t callback)
    {
        dsp::init();

        for (size_t i = 0; i < plugin_factories_count; ++i)
        {
            if (vst_cconst(plugin_factories[i].metadata->vst_uid) != unique_id)
                continue;
            plugin_t *plugin = plugin_factories[i].create();
            return (plugin != nullptr) ? vst_wrap_plugin(plugin, bundle_path, callback) : nullptr;
        }
        return nullptr;
    }

    // The caller gives up plugin: it is deleted here if either allocation fails, and from then on
    // it is left to the wrapper.
    AEffect *vst_wrap_plugin(plugin_t *plugin, const char *bundle_path, vst_host_callback_t callback)
    {
        const plugin_metadata_t *meta   = plugin->get_metadata();
        // calloc leaves zero in the AEffect fields not assigned below. The memory must go back
        // through free(), as vst_finalize() does.
        AEffect                 *effect = static_cast<AEffect *>(calloc(1, sizeof(AEffect)));
        if (effect == nullptr)
        {
            delete plugin;
            return nullptr;
        }
        VSTWrapper *w = new (std::nothrow) VSTWrapper(plugin, effect, callback, bundle_path);
        if (w == nullptr)
        {
            delete plugin;
            free(effect);
            return nullptr;
        }

        const int32_t unique_id = vst_cconst(meta->vst_uid);
        effect->magic           = VST_MAGIC;
        effect->dispatcher      = vst_dispatcher;
        effect->process         = vst_process;
        effect->setParameter    = vst_set_parameter;
        effect->getParameter    = vst_get_parameter;
        effect->numPrograms     = 0;
        effect->flags           = VST_FLAG_CAN_REPLACE;
        // The editor flag is raised only when a factory with this id exists, since hosts use it to
        // decide whether to offer an editor.
        if (vst_has_widget_factory(unique_id))
            effect->flags |= VST_FLAG_HAS_EDITOR;
        effect->object                 = w;
        effect->uniqueID               = unique_id;
        effect->version                = vst_version(meta->version);
        effect->processReplacing       = vst_process_replacing;
        effect->processDoubleReplacing = nullptr;

        // The wrapper was given effect, so its fields, flags included, are in place before init()
        // runs. On failure vst_finalize() releases wrapper and effect together.
        if (!w->init())
        {
            vst_finalize(effect);
            return nullptr;
        }
        return effect;
    }

    // The wrapper is destroyed before effect, whose address it was given at construction. A null
    // effect is accepted, and an effect without a wrapper is simply freed.
    void vst_finalize(AEffect *effect)
    {
        if (effect == nullptr)
            return;
        VSTWrapper *w = wrapper_of(effect);
        if (w != nullptr)
        {
            w->destroy();
            delete w;
            effect->object = nullptr;
        }
        free(effect);
    }

    extern "C"
    {
        intptr_t vst_dispatcher(AEffect *effect, int32_t opcode, int32_t index, intptr_t value, void *ptr, float opt)
        {
            VSTWrapper *w = wrapper_of(effect);
            if (w == nullptr)
                return 0;
            const plugin_metadata_t *meta = metadata_of(w);

            switch (opcode)
            {
                // effect and w are gone after this call, so the case returns a constant and
                // touches neither.
                case VST_EFF_CLOSE:
                    vst_finalize(effect);
                    return 1;

                case VST_EFF_GET_PARAM_LABEL:
                case VST_EFF_GET_PARAM_DISPLAY:
                case VST_EFF_GET_PARAM_NAME:
                    return parameter_text(w, opcode, index, static_cast<char *>(ptr));

                case VST_EFF_SET_SAMPLE_RATE:
                case VST_EFF_SET_BLOCK_SIZE_AND_SAMPLE_RATE:
                    // The rate arrives in opt for both opcodes; nothing else the combined one
                    // carries is read.
                    w->set_sample_rate(opt);
                    return 0;

                case VST_EFF_MAINS_CHANGED:
                    // Hosts send zero to suspend processing and a nonzero value to resume it.
                    w->set_mains(value != 0);
                    return 0;

                case VST_EFF_EDIT_GET_RECT:
                    if (ptr == nullptr)
                        return 0;
                    *static_cast<ERect **>(ptr) = w->get_rect();
                    return 1;

                case VST_EFF_EDIT_OPEN:
                {
                    // ptr is the parent window from the host. Without a widget factory for the id
                    // the open request is answered with 0.
                    IWidgetFactory *factory = vst_create_widget_factory(w->get_bundle_path(), effect->uniqueID);
                    return (factory != nullptr) ? intptr_t(w->show_ui(ptr, factory)) : 0;
                }

                case VST_EFF_EDIT_CLOSE:
                    w->hide_ui();
                    return 1;

                case VST_EFF_EDIT_IDLE:
                    w->iterate_ui();
                    return 1;

                case VST_EFF_IDENTIFY:
                    return VST_IDENTIFY;

                case VST_EFF_GET_CHUNK:
                {
                    // Single programs are not stored.
                    if ((index != 0) || (ptr == nullptr))
                        return 0;
                    return intptr_t(w->serialize_state(static_cast<const void **>(ptr)));
                }

                case VST_EFF_SET_CHUNK:
                    if (!(effect->flags & VST_FLAG_PROGRAM_CHUNKS))
                        return 0;
                    // value is the chunk's length; a negative one becomes 0 rather than a huge
                    // size_t.
                    w->deserialize_state(ptr, (value > 0) ? size_t(value) : 0);
                    return 1;

                case VST_EFF_PROCESS_EVENTS:
                    w->process_events(static_cast<const VstEvents *>(ptr));
                    return 1;

                case VST_EFF_CAN_BE_AUTOMATED:
                {
                    VSTParameterPort *p = w->parameter(index);
                    // Output parameters only report values, so the host is told not to automate
                    // them.
                    return ((p != nullptr) && (!(p->metadata()->flags & FLAG_OUTPUT))) ? 1 : 0;
                }

                case VST_EFF_GET_PLUG_CATEGORY:
                    return (meta != nullptr) ? vst_get_category(meta->classes) : 0;

                case VST_EFF_GET_EFFECT_NAME:
                    if ((meta == nullptr) || (ptr == nullptr))
                        return 0;
                    vst_copy_text(static_cast<char *>(ptr), VST_EFFECT_NAME_SIZE, meta->description);
                    return 1;

                case VST_EFF_GET_VENDOR_STRING:
                    if (ptr == nullptr)
                        return 0;
                    memset(ptr, 0, VST_VENDOR_STRING_SIZE);
                    vst_copy_text(static_cast<char *>(ptr), VST_VENDOR_STRING_SIZE, "URX VST");
                    return 1;

                case VST_EFF_GET_PRODUCT_STRING:
                    if ((meta == nullptr) || (ptr == nullptr))
                        return 0;
                    snprintf(static_cast<char *>(ptr), VST_PRODUCT_STRING_SIZE, "URX %s [VST]", meta->name);
                    return 1;

                case VST_EFF_GET_VENDOR_VERSION:
                    return (meta != nullptr) ? vst_version(meta->version) : 0;

                case VST_EFF_CAN_DO:
                    return can_do(effect, static_cast<const char *>(ptr));

                case VST_EFF_GET_PARAMETER_PROPERTIES:
                {
                    VSTParameterPort *p = w->parameter(index);
                    if ((p == nullptr) || (ptr == nullptr))
                        return 0;
                    vst_get_parameter_properties(p->metadata(), static_cast<VstParameterProperties *>(ptr));
                    return 1;
                }

                case VST_EFF_GET_VST_VERSION:
                    return VST_VERSION;

                default:
                    return 0;
            }
        }

        void vst_process_replacing(AEffect *effect, float **inputs, float **outputs, int32_t frames)
        {
            VSTWrapper *w = wrapper_of(effect);
            if (w != nullptr)
                w->run(inputs, outputs, frames_of(frames));
        }

        // The accumulating entry point adds to what the output buffers already hold, whereas
        // vst_process_replacing() overwrites them.
        void vst_process(AEffect *effect, float **inputs, float **outputs, int32_t frames)
        {
            VSTWrapper *w = wrapper_of(effect);
            if (w != nullptr)
                w->run_accumulating(inputs, outputs, frames_of(frames));
        }

        // Hosts pass parameters in the range 0 to 1, so the port's normalized accessors are used
        // here and in vst_get_parameter(), not its plain value. An index without a parameter is
        // ignored.
        void vst_set_parameter(AEffect *effect, int32_t index, float value)
        {
            VSTWrapper       *w = wrapper_of(effect);
            VSTParameterPort *p = (w != nullptr) ? w->parameter(index) : nullptr;
            if (p != nullptr)
                p->set_normalized(value);
        }

        float vst_get_parameter(AEffect *effect, int32_t index)
        {
            VSTWrapper       *w = wrapper_of(effect);
            VSTParameterPort *p = (w != nullptr) ? w->parameter(index) : nullptr;
            return (p != nullptr) ? p->get_normalized() : 0.0f;
        }
    }
}

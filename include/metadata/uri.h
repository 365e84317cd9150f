#ifndef URX_METADATA_URI_H_
#define URX_METADATA_URI_H_

// The one URI base of the system. Every host-visible identifier that is a
// URI (LV2 plug-in and UI URIs, private LV2 types, LADSPA labels) and the
// settings-file header are formed from it, so they can never disagree.
#define URX_URI_BASE "http://urx-plugins.org"

#define URX_LV2_PLUGIN_URI_PREFIX URX_URI_BASE "/plugins/lv2/"
#define URX_LV2_UI_URI_PREFIX     URX_URI_BASE "/ui/lv2/gtk2/"
#define URX_LV2_TYPES_URI         URX_URI_BASE "/types/lv2"
#define URX_LADSPA_LABEL_PREFIX   URX_URI_BASE "/plugins/ladspa/"

#endif // URX_METADATA_URI_H_

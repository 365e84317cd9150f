# Where the plug-in libraries go. A user install puts them into the folders
# that hosts search in the home directory; a system install into
# <prefix>/lib, which the hosts' default search paths name (not the
# multiarch library folder).

option(URX_USER_INSTALL "Install the plug-ins into ~/.ladspa, ~/.lv2 and ~/.vst" OFF)

if(URX_USER_INSTALL)
  set(URX_LADSPA_INSTALL_DIR "$ENV{HOME}/.ladspa")
  set(URX_LV2_INSTALL_DIR "$ENV{HOME}/.lv2")
  set(URX_VST_INSTALL_DIR "$ENV{HOME}/.vst")
else()
  set(URX_LADSPA_INSTALL_DIR "${CMAKE_INSTALL_PREFIX}/lib/ladspa")
  set(URX_LV2_INSTALL_DIR "${CMAKE_INSTALL_PREFIX}/lib/lv2")
  set(URX_VST_INSTALL_DIR "${CMAKE_INSTALL_PREFIX}/lib/vst")
endif()

# The standalone program goes onto the user's PATH (~/.local/bin) or into
# <prefix>/bin; the JACK core library beside the plug-in folders, into
# ~/.local/lib or <prefix>/lib.
if(URX_USER_INSTALL)
  set(URX_BIN_INSTALL_DIR "$ENV{HOME}/.local/bin")
  set(URX_JACK_INSTALL_DIR "$ENV{HOME}/.local/lib")
else()
  set(URX_BIN_INSTALL_DIR "${CMAKE_INSTALL_PREFIX}/bin")
  set(URX_JACK_INSTALL_DIR "${CMAKE_INSTALL_PREFIX}/lib")
endif()

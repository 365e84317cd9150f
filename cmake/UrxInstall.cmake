# Where the plug-in libraries go. A user install puts them into the folders
# that hosts search in the home directory; a system install into the
# library folder of the prefix.

include(GNUInstallDirs)

option(URX_USER_INSTALL "Install the plug-ins into ~/.ladspa, ~/.lv2 and ~/.vst" OFF)

if(URX_USER_INSTALL)
  set(URX_LADSPA_INSTALL_DIR "$ENV{HOME}/.ladspa")
  set(URX_LV2_INSTALL_DIR "$ENV{HOME}/.lv2")
  set(URX_VST_INSTALL_DIR "$ENV{HOME}/.vst")
else()
  set(URX_LADSPA_INSTALL_DIR "${CMAKE_INSTALL_FULL_LIBDIR}/ladspa")
  set(URX_LV2_INSTALL_DIR "${CMAKE_INSTALL_FULL_LIBDIR}/lv2")
  set(URX_VST_INSTALL_DIR "${CMAKE_INSTALL_FULL_LIBDIR}/vst")
endif()

#ifndef URX_METADATA_METADATA_H_
#define URX_METADATA_METADATA_H_

// The whole port and plug-in metadata model.
#include <metadata/port.h>
#include <metadata/units.h>
#include <metadata/plugin_metadata.h>
#include <metadata/port_list.h>
#include <metadata/port_set.h>
#include <metadata/format.h>
#include <metadata/shared_ports.h>

#endif // URX_METADATA_METADATA_H_

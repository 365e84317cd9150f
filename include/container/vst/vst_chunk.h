#ifndef URX_CONTAINER_VST_VST_CHUNK_H_
#define URX_CONTAINER_VST_VST_CHUNK_H_

#include <stddef.h>
#include <stdint.h>

#include <container/vst/vst_interface.h>

// The bank chunk a host saves with a project: a bank header, then one entry
// per stored port (identifier length, identifier, value). Offsets from the
// chunk start; numbers big-endian.

namespace urx
{
    constexpr int32_t  VST_CHUNK_MAGIC  = vst_fourcc('C', 'c', 'n', 'K');
    constexpr int32_t  VST_CHUNK_BANK   = vst_fourcc('F', 'B', 'C', 'h');
    constexpr uint32_t VST_CHUNK_FORMAT = 1;

    constexpr size_t VST_CHUNK_OFF_MAGIC    = 0;
    constexpr size_t VST_CHUNK_OFF_SIZE     = 4; // total size - 8
    constexpr size_t VST_CHUNK_OFF_BANK     = 8;
    constexpr size_t VST_CHUNK_OFF_FORMAT   = 12;
    constexpr size_t VST_CHUNK_OFF_UID      = 16;
    constexpr size_t VST_CHUNK_OFF_VERSION  = 20;
    constexpr size_t VST_CHUNK_OFF_PROGRAMS = 24;
    constexpr size_t VST_CHUNK_OFF_RESERVED = 28; // 192 zero bytes
    constexpr size_t VST_CHUNK_OFF_ENTRIES  = 220;
    constexpr size_t VST_CHUNK_HEADER_SIZE  = 224;

    // The byte size of a chunk without entries.
    constexpr uint32_t VST_CHUNK_MIN_BYTE_SIZE = VST_CHUNK_HEADER_SIZE - 8;
    // Longest identifier a chunk entry is read with.
    constexpr size_t VST_CHUNK_ID_MAX = 63;
    // Room per stored port beyond its value, before rounding.
    constexpr size_t VST_CHUNK_ENTRY_EXTRA = 64;
}

#endif // URX_CONTAINER_VST_VST_CHUNK_H_

#ifndef URX_SRC_CORE_FILES_SNDFILE_HEADER_H_
#define URX_SRC_CORE_FILES_SNDFILE_HEADER_H_

#include <sndfile.h>

namespace urx
{
    // True when the header of an open WAV or AIFF file announces more audio
    // data than the file holds: the file was cut. libsndfile then quietly
    // shortens the length to what is there, so only its header log tells.
    // A size the writer could not fix up (a stream written to a pipe leaves a
    // placeholder near 2^31 or 2^32) means "unknown length", not a cut.
    bool sndfile_data_cut_short(SNDFILE *sf);
}

#endif // URX_SRC_CORE_FILES_SNDFILE_HEADER_H_

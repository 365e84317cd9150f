#ifndef URX_CORE_SAMPLING_TRIGGER_H_
#define URX_CORE_SAMPLING_TRIGGER_H_

#include <stddef.h>

namespace urx
{
    // What a note source calls to start and stop playbacks; timestamps are
    // sample offsets in the current block. Audio thread.
    class ITrigger
    {
        public:
            virtual ~ITrigger() {}

        public:
            virtual void trigger_on(size_t timestamp, float level)
            {
                (void) timestamp;
                (void) level;
            }
            virtual void trigger_off(size_t timestamp, float level)
            {
                (void) timestamp;
                (void) level;
            }
            virtual void trigger_stop(size_t timestamp) { (void) timestamp; }
    };
}

#endif // URX_CORE_SAMPLING_TRIGGER_H_

#ifndef URX_CORE_FILTERS_FILTER_BANK_H_
#define URX_CORE_FILTERS_FILTER_BANK_H_

#include <stddef.h>
#include <stdint.h>

#include <dsp/biquad.h>

namespace urx
{
    // Biquad sections run in series. The sections collected by a rebuild
    // (begin, add_chain per section, end) are packed into banks of eight,
    // four, two and one so that eight sections cost one pass of the widest
    // biquad operation. All calls come from the owner's processing thread.
    class FilterBank
    {
        private:
            biquad_t    *banks;      // packed banks, 64-byte aligned
            biquad_x1_t *chains;     // section records collected since begin
            size_t       items;      // records collected since begin
            size_t       max_items;  // capacity in records
            size_t       last_items; // record count of the previous rebuild, or -1
            float       *backup;     // 16 state floats per bank, for impulse_response
            uint8_t     *data;       // the one allocation behind the three arrays

        public:
            FilterBank();
            FilterBank(const FilterBank &)            = delete;
            FilterBank &operator=(const FilterBank &) = delete;
            ~FilterBank();

            // Allocates room for max sections; false when that fails.
            bool init(size_t max);
            void destroy();

            // Starts collecting the sections of a rebuild; the banks keep the
            // previous coefficients until end.
            void begin();

            // The next section record; the last record again once all are
            // handed out; null for a bank without room.
            biquad_x1_t *add_chain();

            // Packs the collected records; clears the filter state when asked
            // or when the number of sections changed.
            void end(bool clear);

            // Audio thread. out may equal in.
            void process(float *out, const float *in, size_t samples);

            // Response to a unit impulse; the running filter state is kept.
            void impulse_response(float *out, size_t samples);

        private:
            size_t banks_in_use() const;
    };
}

#endif // URX_CORE_FILTERS_FILTER_BANK_H_

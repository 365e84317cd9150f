#ifndef URX_CORE_SAMPLING_SAMPLE_PLAYER_H_
#define URX_CORE_SAMPLING_SAMPLE_PLAYER_H_

#include <core/sampling/sample.h>

#include <stddef.h>
#include <sys/types.h>

namespace urx
{
    // Plays samples bound to numbered slots through a fixed pool of
    // playbacks: each mixes one channel of one sample at its own volume after
    // its own delay and returns to the pool when the sample ends; with the
    // pool exhausted, the playback that has played longest is taken over.
    // The player owns the bound samples. Allocates only in init. One thread
    // (the audio thread) binds, plays and processes.
    class SamplePlayer
    {
        private:
            struct playback_t
            {
                    Sample     *sample; // null when free
                    size_t      channel;
                    ssize_t     offset; // position at the start of the next block; negative while delayed
                    float       volume;
                    playback_t *next;
                    playback_t *prev;
            };

            struct list_t
            {
                    playback_t *first;
                    playback_t *last;
            };

        private:
            Sample    **samples; // owned array of slots pointers
            size_t      slots;
            playback_t *playbacks; // owned pool
            size_t      playbacks_count;
            list_t      active; // largest offset first
            list_t      inactive;

        private:
            static void        list_remove(list_t *list, playback_t *pb);
            static playback_t *list_remove_first(list_t *list);
            static void        list_insert_after(list_t *list, playback_t *after, playback_t *pb);
            static void        list_add_first(list_t *list, playback_t *pb);
            static void        list_insert_from_tail(list_t *list, playback_t *pb);
            static void        clear(playback_t *pb);

            void cancel(playback_t *pb);
            void cancel_playbacks(const Sample *s);
            bool bound(const Sample *s) const;
            void do_process(float *dst, size_t samples);

        public:
            SamplePlayer();
            ~SamplePlayer();

            SamplePlayer(const SamplePlayer &)            = delete;
            SamplePlayer &operator=(const SamplePlayer &) = delete;

        public:
            // Owner's thread: empty slots and a free pool; false when either
            // count is 0 or memory runs out (nothing changes then).
            bool init(size_t slots, size_t playbacks);
            // Owner's thread: with cascade, every bound sample is destroyed
            // and deleted, once even when it is bound to several slots.
            void destroy(bool cascade);

            // Audio thread: binds *sample to the slot and hands the previous one back
            // through *sample (null when the same sample was bound already);
            // the previous sample's playbacks stop. False for a slot out of
            // range.
            bool bind(size_t slot, Sample **sample);
            // Audio thread: binds sample; with destroy, the previous sample is destroyed and
            // deleted unless another slot still holds it.
            bool bind(size_t slot, Sample *sample, bool destroy);
            // Audio thread: binds null, handing back or disposing of the
            // previous sample as bind does.
            bool unbind(size_t slot, Sample **out);
            bool unbind(size_t slot, bool destroy);

            // Audio thread: starts playing one channel of the slot's sample after delay
            // samples; false for a slot or channel out of range, an invalid
            // sample, or an empty pool.
            bool play(size_t slot, size_t channel, float volume, ssize_t delay);
            // Audio thread: cancels every playback.
            void stop();

            // Audio thread: dst = src (zeros when src is null) with the
            // playbacks mixed in.
            void process(float *dst, const float *src, size_t samples);
            // Audio thread: dst = the playbacks alone.
            void process(float *dst, size_t samples);
    };
}

#endif // URX_CORE_SAMPLING_SAMPLE_PLAYER_H_

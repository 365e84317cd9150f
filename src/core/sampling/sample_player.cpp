/*
 * Mixes a limited number of simultaneous sample playbacks into an output block. init() allocates
 * the slots and a pool of playback records; between calls each record is either on the inactive
 * list, free, or on the active list, sounding or waiting out its delay. play() moves a record to
 * the active list, do_process() advances it and frees it once the sample is over. The player owns
 * a bound sample until bind() or unbind() gives it back or deletes it.
 */
#include <core/sampling/sample_player.h>
#include <dsp/dsp.h>

#include <new>

namespace urx
{
    SamplePlayer::SamplePlayer()
    {
        // Nulled first, because destroy() passes both pointers to delete[].
        samples   = nullptr;
        playbacks = nullptr;
        destroy(false);
    }

    SamplePlayer::~SamplePlayer()
    {
        destroy(true);
    }

    // pb must be on this very list: a missing neighbour is taken to mean the list's end, and first
    // or last is overwritten accordingly.
    void SamplePlayer::list_remove(list_t *list, playback_t *pb)
    {
        if (pb->prev != nullptr)
            pb->prev->next = pb->next;
        else
            list->first = pb->next;
        if (pb->next != nullptr)
            pb->next->prev = pb->prev;
        else
            list->last = pb->prev;
        pb->next = nullptr;
        pb->prev = nullptr;
    }

    SamplePlayer::playback_t *SamplePlayer::list_remove_first(list_t *list)
    {
        playback_t *pb = list->first;
        if (pb != nullptr)
            list_remove(list, pb);
        return pb;
    }

    void SamplePlayer::list_insert_after(list_t *list, playback_t *after, playback_t *pb)
    {
        playback_t *next = (after != nullptr) ? after->next : list->first;
        pb->prev         = after;
        pb->next         = next;
        if (next != nullptr)
            next->prev = pb;
        else
            list->last = pb;
        if (after != nullptr)
            after->next = pb;
        else
            list->first = pb;
    }

    void SamplePlayer::list_add_first(list_t *list, playback_t *pb)
    {
        list_insert_after(list, nullptr, pb);
    }

    void SamplePlayer::list_insert_from_tail(list_t *list, playback_t *pb)
    {
        // The list runs from the largest offset to the smallest: walk back
        // past the entries that started later than pb; none left means the
        // front.
        playback_t *after = list->last;
        // The strict comparison puts pb behind entries of equal offset, so of two playbacks
        // started together the earlier one stays nearer the front and is taken over first.
        while ((after != nullptr) && (after->offset < pb->offset))
            after = after->prev;
        list_insert_after(list, after, pb);
    }

    void SamplePlayer::clear(playback_t *pb)
    {
        pb->sample  = nullptr;
        pb->channel = 0;
        pb->offset  = 0;
        pb->volume  = 0.0f;
    }

    void SamplePlayer::cancel(playback_t *pb)
    {
        clear(pb);
        list_remove(&active, pb);
        // Added at the front, so the record freed last is the first one play() uses again.
        list_add_first(&inactive, pb);
    }

    void SamplePlayer::cancel_playbacks(const Sample *s)
    {
        for (playback_t *pb = active.first; pb != nullptr;)
        {
            // Read before cancel(), which relinks pb into the inactive list and so changes
            // pb->next.
            playback_t *next = pb->next;
            if (pb->sample == s)
                cancel(pb);
            pb = next;
        }
    }

    bool SamplePlayer::bound(const Sample *s) const
    {
        for (size_t i = 0; i < slots; ++i)
            if (samples[i] == s)
                return true;
        return false;
    }

    bool SamplePlayer::init(size_t slots, size_t playbacks)
    {
        if ((slots == 0) || (playbacks == 0))
            return false;

        // Both arrays are allocated before the old state is touched: a failed init() leaves the
        // player as it was.
        Sample **vs = new (std::nothrow) Sample *[slots];
        if (vs == nullptr)
            return false;
        playback_t *vp = new (std::nothrow) playback_t[playbacks];
        if (vp == nullptr)
        {
            delete[] vs;
            return false;
        }

        // Deletes the samples still bound from an earlier init() too, not just the arrays.
        destroy(true);

        for (size_t i = 0; i < slots; ++i)
            vs[i] = nullptr;

        this->samples   = vs;
        this->slots     = slots;
        this->playbacks = vp;
        playbacks_count = playbacks;

        // Free pool in array order.
        for (size_t i = 0; i < playbacks; ++i)
        {
            playback_t *pb = &vp[i];
            clear(pb);
            pb->prev = (i > 0) ? &vp[i - 1] : nullptr;
            pb->next = (i + 1 < playbacks) ? &vp[i + 1] : nullptr;
        }
        inactive.first = &vp[0];
        inactive.last  = &vp[playbacks - 1];
        return true;
    }

    // With cascade the bound samples are deleted as well; without it the player merely forgets
    // them.
    void SamplePlayer::destroy(bool cascade)
    {
        if ((cascade) && (samples != nullptr))
        {
            // A sample bound to several slots is deleted at its last slot.
            for (size_t i = 0; i < slots; ++i)
            {
                Sample *s  = samples[i];
                // Emptied before the bound() check, which would otherwise find the sample in this
                // slot and never delete it.
                samples[i] = nullptr;
                if ((s == nullptr) || (bound(s)))
                    continue;
                s->destroy();
                delete s;
            }
        }

        delete[] samples;
        delete[] playbacks;
        samples         = nullptr;
        slots           = 0;
        playbacks       = nullptr;
        playbacks_count = 0;
        active          = list_t{ nullptr, nullptr };
        inactive        = list_t{ nullptr, nullptr };
    }

    // Swaps *sample with the content of the slot: on success the caller holds the previous sample,
    // or null if the slot was empty.
    bool SamplePlayer::bind(size_t slot, Sample **sample)
    {
        if ((slot >= slots) || (sample == nullptr))
            return false;

        Sample *prev = samples[slot];
        // Rebinding the same sample hands back null, so a caller that destroys what it gets back
        // has nothing to delete, and running playbacks go on.
        if (prev == *sample)
        {
            *sample = nullptr;
            return true;
        }

        samples[slot] = *sample;
        *sample       = prev;
        // Playbacks keep a bare pointer to the sample, so they must end before the caller may
        // delete it. The match is by sample, so playbacks started from another slot with the same
        // sample end too.
        if (prev != nullptr)
            cancel_playbacks(prev);
        return true;
    }

    bool SamplePlayer::bind(size_t slot, Sample *sample, bool destroy)
    {
        if (!bind(slot, &sample))
            return false;
        // The previous sample came back in sample; another slot may still play it.
        if ((destroy) && (sample != nullptr) && (!bound(sample)))
        {
            sample->destroy();
            delete sample;
        }
        return true;
    }

    bool SamplePlayer::unbind(size_t slot, Sample **out)
    {
        // Swapping in a null sample empties the slot.
        Sample *s = nullptr;
        if (!bind(slot, &s))
            return false;
        if (out != nullptr)
            *out = s;
        return true;
    }

    bool SamplePlayer::unbind(size_t slot, bool destroy)
    {
        return bind(slot, nullptr, destroy);
    }

    bool SamplePlayer::play(size_t slot, size_t channel, float volume, ssize_t delay)
    {
        if (slot >= slots)
            return false;
        Sample *s = samples[slot];
        if ((s == nullptr) || (!s->valid()) || (channel >= s->channels()))
            return false;

        // A free playback, else the one that has played longest.
        playback_t *pb = list_remove_first(&inactive);
        if (pb == nullptr)
            pb = list_remove_first(&active);
        if (pb == nullptr)
            return false;

        pb->sample  = s;
        pb->channel = channel;
        pb->volume  = volume;
        // The offset is the sample frame that meets the start of the next block. A delay of 100
        // gives -100, so 100 output samples pass before frame 0 sounds; a negative delay starts
        // inside the sample.
        pb->offset  = -delay;
        list_insert_from_tail(&active, pb);
        return true;
    }

    void SamplePlayer::stop()
    {
        if (active.first == nullptr)
            return;

        // clear() leaves prev and next alone, which both this loop and the splice below depend on.
        for (playback_t *pb = active.first; pb != nullptr; pb = pb->next)
            clear(pb);

        // The whole active list, in its order, goes in front of the free pool.
        active.last->next = inactive.first;
        if (inactive.first != nullptr)
            inactive.first->prev = active.last;
        else
            inactive.last = active.last;
        inactive.first = active.first;
        active         = list_t{ nullptr, nullptr };
    }

    void SamplePlayer::do_process(float *dst, size_t samples)
    {
        const ssize_t n = ssize_t(samples);

        for (playback_t *pb = active.first; pb != nullptr;)
        {
            playback_t   *next  = pb->next;
            const ssize_t start = pb->offset;
            // The block covers sample frames start up to, but not including, end. With n = 64 and
            // start = -16, end is 48: skip becomes 16 and 48 frames are mixed from frame 0.
            const ssize_t end   = start + n;
            const ssize_t len   = ssize_t(pb->sample->length());
            pb->offset          = end;

            // With end at or below 0 the delay outlasts this block: only the offset moves on.
            if (end > 0)
            {
                ssize_t skip  = 0;
                ssize_t pos   = start;
                ssize_t count = n;
                if (end < n)
                {
                    // The playback begins inside this block.
                    skip  = n - end;
                    pos   = 0;
                    count = end;
                }
                // Cuts off the frames past the sample's end: len = 100, start = 64 and n = 64 give
                // end = 128, so count drops by 28 to 36, frames 64 to 99. A start beyond the end
                // makes count negative, and nothing is mixed.
                if (len < end)
                    count -= end - len;
                if (count > 0)
                    dsp::add_multiplied(&dst[skip], pb->sample->getBuffer(pb->channel, size_t(pos)), pb->volume, size_t(count));
            }

            // At end == len the last frame has just been mixed, so the record is freed now rather
            // than after another block.
            if (end >= len)
                cancel(pb);
            pb = next;
        }
    }

    void SamplePlayer::process(float *dst, const float *src, size_t samples)
    {
        // do_process() only adds to dst, so the block needs its base content first: the input, or
        // silence without one.
        if (src != nullptr)
            dsp::copy(dst, src, samples);
        else
            dsp::fill_zero(dst, samples);
        do_process(dst, samples);
    }

    void SamplePlayer::process(float *dst, size_t samples)
    {
        dsp::fill_zero(dst, samples);
        do_process(dst, samples);
    }
}

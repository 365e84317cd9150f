/*
 * Holds audio as one float array per channel and moves it to and from disk through libsndfile.
 * load() decodes interleaved frames into a temporary buffer that is flushed into the channel
 * arrays; store() runs the same kind of buffer the other way. The buffer's cursors point into the
 * content, so growing the content has to re-aim them. New content is built aside and handed to
 * replace_content() once complete, so a failed create() or load() leaves the previous audio in
 * place. Contents and buffers are single blocks, each released with one free().
 */
#include <core/files/audio_file.h>
#include <core/checked_size.h>
#include <core/conversions.h>
#include <core/status.h>
#include <dsp/dsp.h>

#include "file_log.h"
#include "sndfile_header.h"

#include <sndfile.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace urx
{
    namespace
    {
        constexpr size_t ALIGNMENT       = 32;
        constexpr size_t TRANSFER_FRAMES = 1024;
        // Frames a load makes room for before any decode; past them the
        // content doubles as frames arrive, so a header that claims more
        // audio than the file holds costs no more than twice what decodes.
        constexpr size_t FIRST_LOAD_FRAMES = 65536;
        // libsndfile's code for WAV with little-endian 32-bit float samples (0x10010006).
        constexpr int WAV_FLOAT_LE = SF_FORMAT_WAV | SF_FORMAT_FLOAT | SF_ENDIAN_LITTLE;

        status_t decode_sf_error(SNDFILE *handle)
        {
            // A null handle asks libsndfile about the last failed open, when there is no handle to
            // ask.
            switch (sf_error(handle))
            {
                case SF_ERR_NO_ERROR: return STATUS_OK;
                case SF_ERR_UNRECOGNISED_FORMAT: return STATUS_BAD_FORMAT;
                case SF_ERR_UNSUPPORTED_ENCODING: return STATUS_BAD_FORMAT;
                case SF_ERR_MALFORMED_FILE: return STATUS_CORRUPTED_FILE;
                default: return STATUS_UNKNOWN_ERR;
            }
        }

        // Layout of a single 32-byte aligned block: a header, a table of
        // pointers right after it, then `arrays` float arrays of `floats`
        // each, every array 32-byte aligned.
        struct block_layout_t
        {
                size_t table_offset;  // bytes
                size_t arrays_offset; // bytes
                size_t stride;        // floats from one array to the next
                size_t total;         // bytes
        };

        // False when a size does not fit in size_t.
        bool plan_block(block_layout_t *l, size_t header, size_t pointers, size_t arrays, size_t floats)
        {
            size_t table, array_bytes, all_arrays;
            if ((!size_align(header, sizeof(float *), &l->table_offset)) ||
                (!size_mul(pointers, sizeof(float *), &table)) ||
                (!size_add(l->table_offset, table, &l->arrays_offset)) ||
                (!size_align(l->arrays_offset, ALIGNMENT, &l->arrays_offset)) ||
                (!size_mul(floats, sizeof(float), &array_bytes)) ||
                (!size_align(array_bytes, ALIGNMENT, &array_bytes)) ||
                (!size_mul(array_bytes, arrays, &all_arrays)) ||
                (!size_add(l->arrays_offset, all_arrays, &l->total)))
                return false;
            // The stride includes padding: 1001 floats take 4004 bytes, rounded up to 4032, so the
            // arrays start 1008 floats apart.
            l->stride = array_bytes / sizeof(float);
            return true;
        }

        // The zeroed block, or null when memory runs out.
        uint8_t *alloc_block(const block_layout_t &l)
        {
            void *p = nullptr;
            if (posix_memalign(&p, ALIGNMENT, l.total) != 0)
                return nullptr;
            // Zeroing makes the frames that padding adds after the audio silent.
            memset(p, 0, l.total);
            return static_cast<uint8_t *>(p);
        }
    }

    AudioFile::AudioFile()
    {
        content = nullptr;
    }

    AudioFile::~AudioFile()
    {
        destroy();
    }

    // Makes a block whose channel pointers lead into itself, so copying its bytes elsewhere would
    // leave them pointing at the old block. The sample rate stays 0 until the caller sets it; null
    // means that the size overflowed or memory ran out.
    AudioFile::file_content_t *AudioFile::create_file_content(size_t channels, size_t samples)
    {
        block_layout_t l;
        if (!plan_block(&l, sizeof(file_content_t), channels, channels, samples))
            return nullptr;
        uint8_t *p = alloc_block(l);
        if (p == nullptr)
            return nullptr;

        file_content_t *fc     = reinterpret_cast<file_content_t *>(p);
        float          *arrays = reinterpret_cast<float *>(p + l.arrays_offset);
        fc->channels           = channels;
        fc->samples            = samples;
        fc->sample_rate        = 0;
        fc->vChannels          = reinterpret_cast<float **>(p + l.table_offset);
        for (size_t i = 0; i < channels; ++i)
            fc->vChannels[i] = &arrays[i * l.stride];
        return fc;
    }

    void AudioFile::destroy_file_content(file_content_t *content)
    {
        free(content);
    }

    // Makes an interleaved buffer with one cursor per channel, each starting at the channel's
    // first sample. The buffer borrows the content: once the content is freed, the cursors are
    // unusable unless grow_file_content() has re-aimed them.
    AudioFile::temporary_buffer_t *AudioFile::create_temporary_buffer(file_content_t *content)
    {
        block_layout_t l;
        size_t         floats;
        if ((!size_mul(TRANSFER_FRAMES, content->channels, &floats)) ||
            (!plan_block(&l, sizeof(temporary_buffer_t), content->channels, 1, floats)))
            return nullptr;
        uint8_t *p = alloc_block(l);
        if (p == nullptr)
            return nullptr;

        temporary_buffer_t *tb = reinterpret_cast<temporary_buffer_t *>(p);
        tb->frames             = 0;
        tb->channels           = content->channels;
        tb->capacity           = TRANSFER_FRAMES;
        tb->data               = reinterpret_cast<float *>(p + l.arrays_offset);
        tb->vCursors           = reinterpret_cast<float **>(p + l.table_offset);
        for (size_t i = 0; i < content->channels; ++i)
            tb->vCursors[i] = content->vChannels[i];
        return tb;
    }

    // Splits the held frames over the channels: in stereo, channel 1 takes data[1], data[3] and so
    // on. The cursors then move past what was written, so the next flush continues there. The room
    // in the channels is not checked here; the caller has to ensure it.
    void AudioFile::flush_temporary_buffer(temporary_buffer_t *buffer)
    {
        const size_t channels = buffer->channels;
        const size_t frames   = buffer->frames;
        for (size_t c = 0; c < channels; ++c)
        {
            float       *dst = buffer->vCursors[c];
            const float *src = &buffer->data[c];
            for (size_t i = 0; i < frames; ++i, src += channels)
                dst[i] = *src;
            buffer->vCursors[c] = dst + frames;
        }
        buffer->frames = 0;
    }

    // Interleaves frames from the content behind those already held, up to the free room or
    // max_frames, and returns how many it took. max_frames must not reach past the content's end,
    // since the cursors carry no limit.
    size_t AudioFile::fill_temporary_buffer(temporary_buffer_t *buffer, size_t max_frames)
    {
        const size_t channels = buffer->channels;
        size_t       n        = buffer->capacity - buffer->frames;
        if (n > max_frames)
            n = max_frames;

        for (size_t c = 0; c < channels; ++c)
        {
            const float *src = buffer->vCursors[c];
            float       *dst = &buffer->data[buffer->frames * channels + c];
            for (size_t i = 0; i < n; ++i, dst += channels)
                *dst = src[i];
            buffer->vCursors[c] = const_cast<float *>(src) + n;
        }
        buffer->frames += n;
        return n;
    }

    void AudioFile::destroy_temporary_buffer(temporary_buffer_t *buffer)
    {
        free(buffer);
    }

    // Moves the first filled frames to a new content of the given size and points the cursors
    // behind them; frames waiting in the buffer stay there. On success the old content is gone and
    // the caller must use the returned one; on null the old one remains valid and still belongs to
    // the caller.
    AudioFile::file_content_t *AudioFile::grow_file_content(file_content_t *fc, temporary_buffer_t *buffer,
                                                            size_t filled, size_t samples)
    {
        file_content_t *grown = create_file_content(fc->channels, samples);
        if (grown == nullptr)
            return nullptr;
        grown->sample_rate = fc->sample_rate;
        for (size_t c = 0; c < fc->channels; ++c)
        {
            memcpy(grown->vChannels[c], fc->vChannels[c], filled * sizeof(float));
            buffer->vCursors[c] = grown->vChannels[c] + filled;
        }
        destroy_file_content(fc);
        return grown;
    }

    void AudioFile::replace_content(file_content_t *fc)
    {
        destroy_file_content(content);
        content = fc;
    }

    status_t AudioFile::create(size_t channels, size_t sample_rate, float duration)
    {
        const float frames = seconds_to_samples(float(sample_rate), duration);
        // Negative and NaN durations make empty content; huge ones cannot fit.
        size_t n = 0;
        if (frames >= 1.0f)
        {
            // float(SIZE_MAX) rounds up to the next power of two, so >= also turns away the first
            // value that the cast could not hold.
            if (frames >= float(SIZE_MAX))
                return STATUS_NO_MEM;
            n = size_t(frames);
        }
        size_t samples;
        // Lengths are padded to whole groups of four: 441 frames become 444, the last three
        // silent.
        if (!size_align(n, 4, &samples))
            return STATUS_NO_MEM;

        file_content_t *fc = create_file_content(channels, samples);
        if (fc == nullptr)
            return STATUS_NO_MEM;
        fc->sample_rate = sample_rate;
        replace_content(fc);
        return STATUS_OK;
    }

    // Reads the whole file, or at most its first max_duration seconds, into content whose length
    // is rounded up to a multiple of four. Each failure is logged and leaves the audio already
    // held untouched.
    status_t AudioFile::load(const char *path, float max_duration)
    {
        static const char *what = "Could not load audio file";
        if (path == nullptr)
        {
            log_file_error(what, path, get_status(STATUS_NOT_FOUND));
            return STATUS_NOT_FOUND;
        }

        SF_INFO info;
        memset(&info, 0, sizeof(info));
        SNDFILE *sf = sf_open(path, SFM_READ, &info);
        if (sf == nullptr)
        {
            const status_t res = decode_sf_error(nullptr);
            log_file_error(what, path, sf_strerror(nullptr));
            return res;
        }

        sf_count_t frames = info.frames;
        // A negative or NaN duration fails this test and sets no limit.
        if (max_duration >= 0.0f)
        {
            const float limit = seconds_to_samples(float(info.samplerate), max_duration);
            if (limit < float(frames))
                frames = sf_count_t(limit);
        }

        // libsndfile gives SF_COUNT_MAX when it cannot find the end of a
        // damaged stream; the sizes below come from the header and must fit.
        status_t    res     = STATUS_OK;
        const char *detail  = nullptr;
        size_t      samples = 0;
        // This looks at the limited count, so a short enough max_duration lets the start of such a
        // stream load; the cut-short check below is likewise skipped when only part of the file is
        // wanted.
        if (frames == SF_COUNT_MAX)
        {
            res    = STATUS_CORRUPTED_FILE;
            detail = "the end of the audio stream cannot be found";
        }
        else if ((frames == info.frames) && (sndfile_data_cut_short(sf)))
        {
            // Every frame is wanted but the file ends before its header says.
            res    = STATUS_CORRUPTED_FILE;
            detail = "the file ends before the audio its header announces";
        }
        else if ((frames < 0) || (info.channels < 1))
        {
            res    = STATUS_CORRUPTED_FILE;
            detail = "the header gives no valid length or channel count";
        }
        else if ((uint64_t(frames) > uint64_t(SIZE_MAX)) || (!size_align(size_t(frames), 4, &samples)))
        {
            res    = STATUS_NO_MEM;
            detail = "the audio does not fit in memory";
        }
        if (res != STATUS_OK)
        {
            sf_close(sf);
            log_file_error(what, path, detail);
            return res;
        }

        // The header's length is not trusted with memory: the content
        // starts small and grows with what really decodes.
        size_t room = samples;
        if (room > FIRST_LOAD_FRAMES)
            room = FIRST_LOAD_FRAMES;
        file_content_t     *fc = create_file_content(size_t(info.channels), room);
        temporary_buffer_t *tb = (fc != nullptr) ? create_temporary_buffer(fc) : nullptr;
        // A null buffer covers both failures; destroy_file_content() accepts null because free()
        // does.
        if (tb == nullptr)
        {
            destroy_file_content(fc);
            sf_close(sf);
            log_file_error(what, path, get_status(STATUS_NO_MEM));
            return STATUS_NO_MEM;
        }
        fc->sample_rate = size_t(info.samplerate);

        size_t remaining = size_t(frames);
        size_t filled    = 0; // frames already in the content
        // Moves the held frames into the content, which doubles first when
        // they do not fit (and takes its full size once all are there).
        const auto flush = [&](bool last) -> bool
        {
            // The last flush leaves the content at its padded size, which samples() will report.
            if ((filled + tb->frames > room) || ((last) && (room != samples)))
            {
                // With 200000 samples the room goes 65536, 131072, 200000: once it is over half it
                // jumps to the full size, so doubling can neither overshoot nor overflow.
                room                  = ((last) || (room > samples / 2)) ? samples : room * 2;
                file_content_t *grown = grow_file_content(fc, tb, filled, room);
                if (grown == nullptr)
                    return false;
                // The old block is already freed, so fc must change before anything else touches
                // it.
                fc = grown;
            }
            filled += tb->frames;
            flush_temporary_buffer(tb);
            return true;
        };
        const auto fail = [&](status_t res, const char *detail) -> status_t
        {
            // Logged before sf_close(), since the text may belong to the open handle.
            log_file_error(what, path, detail);
            destroy_temporary_buffer(tb);
            destroy_file_content(fc);
            sf_close(sf);
            return res;
        };

        while (remaining > 0)
        {
            // A full buffer is emptied first, so at least one frame is asked for below and a read
            // of 0 cannot come from a lack of room.
            if ((tb->frames >= tb->capacity) && (!flush(false)))
                return fail(STATUS_NO_MEM, get_status(STATUS_NO_MEM));

            size_t n = tb->capacity - tb->frames;
            if (n > remaining)
                n = remaining;
            // Appends behind the frames already held; a short read is fine, as the loop asks for
            // the rest.
            const sf_count_t read = sf_readf_float(sf, &tb->data[tb->frames * tb->channels], sf_count_t(n));
            // Fewer frames than the header announced: a damaged file.
            if (read < 1)
                return fail(STATUS_CORRUPTED_FILE,
                            (sf_error(sf) != SF_ERR_NO_ERROR) ? sf_strerror(sf) : "the file ends early");
            tb->frames += size_t(read);
            remaining -= size_t(read);
        }

        // Frames still in the buffer go over here; a file with 0 frames passes through too and
        // ends as empty content.
        if (!flush(true))
            return fail(STATUS_NO_MEM, get_status(STATUS_NO_MEM));
        destroy_temporary_buffer(tb);
        sf_close(sf);
        replace_content(fc);
        return STATUS_OK;
    }

    // Writes the content, or at most its first max_duration seconds, as a float WAV. A failure
    // after the open can leave an incomplete file behind, so success shows in the status and not
    // in the file's existence.
    status_t AudioFile::store(const char *path, float max_duration)
    {
        static const char *what = "Could not store audio file";
        if (content == nullptr)
        {
            log_file_error(what, path, "no audio to store");
            return STATUS_INVALID_UID;
        }
        if (path == nullptr)
        {
            log_file_error(what, path, get_status(STATUS_NOT_FOUND));
            return STATUS_NOT_FOUND;
        }

        size_t frames = content->samples;
        if (max_duration >= 0.0f)
        {
            // At 48000 Hz a limit of 0.5 gives 24000 frames; 0 writes a file without audio.
            const float limit = float(content->sample_rate) * max_duration;
            if (limit < float(frames))
                frames = size_t(limit);
        }

        // SF_INFO holds both as int, and larger values would change in the casts below.
        if ((content->sample_rate > size_t(INT32_MAX)) || (content->channels > size_t(INT32_MAX)))
        {
            log_file_error(what, path, get_status(STATUS_BAD_FORMAT));
            return STATUS_BAD_FORMAT;
        }

        SF_INFO info;
        memset(&info, 0, sizeof(info));
        info.frames     = sf_count_t(frames);
        info.samplerate = int(content->sample_rate);
        info.channels   = int(content->channels);
        info.format     = WAV_FLOAT_LE;
        info.sections   = 0;
        info.seekable   = 0;

        SNDFILE *sf = sf_open(path, SFM_WRITE, &info);
        if (sf == nullptr)
        {
            const status_t res = decode_sf_error(nullptr);
            log_file_error(what, path, sf_strerror(nullptr));
            return res;
        }

        temporary_buffer_t *tb = create_temporary_buffer(content);
        if (tb == nullptr)
        {
            sf_close(sf);
            log_file_error(what, path, get_status(STATUS_NO_MEM));
            return STATUS_NO_MEM;
        }

        size_t remaining = frames;
        // Each pass takes up to 1024 frames and writes them all: 2500 frames go as 1024, 1024 and
        // 452.
        while ((remaining > 0) || (tb->frames > 0))
        {
            remaining -= fill_temporary_buffer(tb, remaining);

            size_t written = 0;
            while (written < tb->frames)
            {
                const sf_count_t n = sf_writef_float(sf, &tb->data[written * tb->channels], sf_count_t(tb->frames - written));
                if (n <= 0)
                {
                    // Nothing written: retrying would never end.
                    status_t res = decode_sf_error(sf);
                    // The error code can read as none although nothing was written; passing on
                    // STATUS_OK would report success for an incomplete file.
                    if (res == STATUS_OK)
                        res = STATUS_UNKNOWN_ERR;
                    log_file_error(what, path, sf_strerror(sf));
                    sf_close(sf);
                    destroy_temporary_buffer(tb);
                    return res;
                }
                written += size_t(n);
            }
            // fill_temporary_buffer() appends at this count, so it must return to 0 before the
            // buffer is reused.
            tb->frames = 0;
        }

        destroy_temporary_buffer(tb);
        // Closing completes the header and pending writes, so an error can still appear here; the
        // file counts as stored only when it returns 0.
        if (sf_close(sf) != 0)
        {
            log_file_error(what, path, "the file could not be completed");
            return STATUS_UNKNOWN_ERR;
        }
        return STATUS_OK;
    }

    // Reverses one channel, or all of them for a negative index. False means that there are no
    // channels or the index is out of range, and nothing changed.
    bool AudioFile::reverse(ssize_t channel)
    {
        if ((content == nullptr) || (content->channels == 0))
            return false;
        if (channel < 0)
        {
            for (size_t i = 0; i < content->channels; ++i)
                dsp::reverse(content->vChannels[i], content->samples);
            return true;
        }
        if (size_t(channel) >= content->channels)
            return false;
        dsp::reverse(content->vChannels[channel], content->samples);
        return true;
    }

    void AudioFile::destroy()
    {
        destroy_file_content(content);
        content = nullptr;
    }

    size_t AudioFile::channels() const
    {
        return (content != nullptr) ? content->channels : 0;
    }

    size_t AudioFile::samples() const
    {
        return (content != nullptr) ? content->samples : 0;
    }

    size_t AudioFile::sample_rate() const
    {
        return (content != nullptr) ? content->sample_rate : 0;
    }

    // The pointer leads into the held content and goes stale when that is replaced or destroyed.
    // Null stands for no audio or an index out of range.
    float *AudioFile::channel(size_t i)
    {
        return ((content != nullptr) && (i < content->channels)) ? content->vChannels[i] : nullptr;
    }
}

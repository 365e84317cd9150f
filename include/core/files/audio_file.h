#ifndef URX_CORE_FILES_AUDIO_FILE_H_
#define URX_CORE_FILES_AUDIO_FILE_H_

#include <core/status.h>

#include <stddef.h>
#include <sys/types.h>

namespace urx
{
    // A multichannel audio clip in memory, one float array per channel:
    // loaded from any format libsndfile reads, stored as 32-bit float WAV,
    // reversed and resampled in place. Every operation that makes new content
    // frees the old one only once it has succeeded. Not real-time safe: use it
    // on a worker or UI thread, never on the audio thread, and not from two
    // threads at once.
    class AudioFile
    {
        private:
            // One allocation, released with free(): this header and the
            // channel pointers, then the channel arrays, each 32-byte aligned
            // and zeroed when made.
            struct file_content_t
            {
                    size_t  channels;
                    size_t  samples;     // per channel; a loaded file's frames rounded up to 4
                    size_t  sample_rate; // Hz
                    float **vChannels;   // channels pointers, right after the header
            };

            // Interleaved transfer buffer between libsndfile's frames and the
            // channel arrays, one allocation.
            struct temporary_buffer_t
            {
                    size_t  frames; // frames held
                    size_t  channels;
                    size_t  capacity; // frames
                    float  *data;     // capacity * channels floats, 32-byte aligned
                    float **vCursors; // per channel: the next position in its array
            };

        private:
            file_content_t *content;

        private:
            static file_content_t     *create_file_content(size_t channels, size_t samples);
            static void                destroy_file_content(file_content_t *content);
            static temporary_buffer_t *create_temporary_buffer(file_content_t *content);
            static void                flush_temporary_buffer(temporary_buffer_t *buffer);
            static size_t              fill_temporary_buffer(temporary_buffer_t *buffer, size_t max_frames);
            static void                destroy_temporary_buffer(temporary_buffer_t *buffer);
            static file_content_t     *grow_file_content(file_content_t *fc, temporary_buffer_t *buffer,
                                                         size_t filled, size_t samples);

            void     replace_content(file_content_t *fc);
            status_t fast_downsample(size_t new_rate);
            status_t fast_upsample(size_t new_rate);
            status_t complex_upsample(size_t new_rate);
            status_t complex_downsample(size_t new_rate);
            status_t polyphase(size_t new_rate, size_t p, size_t q, size_t new_samples,
                               float a, size_t h, size_t l, float scale);

        public:
            AudioFile();
            ~AudioFile();

            AudioFile(const AudioFile &)            = delete;
            AudioFile &operator=(const AudioFile &) = delete;

        public:
            // Worker or UI thread: zeroed content of duration seconds (frames
            // rounded up to 4).
            status_t create(size_t channels, size_t sample_rate, float duration);
            // Worker or UI thread: reads the file, at most max_duration
            // seconds of it (all of it when negative); a failure prints one
            // "[ERR] " line and keeps the old content.
            status_t load(const char *path, float max_duration);
            // Worker or UI thread: writes a little-endian 32-bit float WAV
            // file of at most max_duration seconds (all when negative); a
            // failure prints one "[ERR] " line.
            status_t store(const char *path, float max_duration);
            // Worker or UI thread: reverses one channel, or every channel
            // when channel < 0.
            bool reverse(ssize_t channel);
            // Worker or UI thread: converts to the new sample rate with
            // Lanczos interpolation; without content or with a rate of 0 it
            // fails, prints one "[ERR] " line and changes nothing.
            status_t resample(size_t new_rate);
            void     destroy();

            size_t channels() const;
            size_t samples() const;
            size_t sample_rate() const;
            // The channel's array; null without content or out of range.
            float *channel(size_t i);
    };
}

#endif // URX_CORE_FILES_AUDIO_FILE_H_

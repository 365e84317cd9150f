#ifndef URX_CORE_FILES_LOAD_AUDIO_FILE_TASK_H_
#define URX_CORE_FILES_LOAD_AUDIO_FILE_TASK_H_

#include <core/files/audio_file.h>
#include <core/task.h>

#include <stddef.h>

namespace urx
{
    // Executor task that loads one audio file off the audio thread and hands
    // it over once: configure, submit, wait for completed(), then take the
    // file with file(). The owner calls destroy before deleting the task.
    class LoadAudioFileTask: public ITask
    {
        public:
            static constexpr size_t PATH_MAX_LENGTH = 4096;

        private:
            char       path[PATH_MAX_LENGTH];
            AudioFile *pFile; // owned until handed out
            bool       taken; // file() has handed pFile out

        public:
            LoadAudioFileTask();
            // Forgets the file; the owner calls destroy first.
            virtual ~LoadAudioFileTask() override;

        public:
            // Worker thread: loads the configured path; 0 on success, -1
            // otherwise (the load has printed why).
            virtual int run() override;

            // Owner's thread, while the task is idle or completed: frees
            // a file nobody took.
            virtual void destroy();

            // Owner's thread, while the task is idle or completed: the path to
            // load, cut at 4095 characters.
            void configure(const char *path);

            // Owner's thread: the loaded file once the task is completed,
            // handed out once; the caller owns it from then on. Null before
            // completion, after a failed load and once taken.
            AudioFile *file();
    };
}

#endif // URX_CORE_FILES_LOAD_AUDIO_FILE_TASK_H_

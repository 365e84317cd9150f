/*
 * Loads one audio file as a task: configure() stores the path, run() loads it, and file() hands
 * the result over once, with taken recording that ownership has moved.
 */
#include <core/files/load_audio_file_task.h>

#include <string.h>
#include <new>

namespace urx
{
    LoadAudioFileTask::LoadAudioFileTask()
    {
        path[0] = '\0';
        pFile   = nullptr;
        taken   = false;
    }

    LoadAudioFileTask::~LoadAudioFileTask()
    {
        pFile = nullptr;
    }

    void LoadAudioFileTask::configure(const char *path)
    {
        if (path == nullptr)
            path = "";
        // strncpy() writes no terminator when the path fills the buffer, hence the next line.
        strncpy(this->path, path, PATH_MAX_LENGTH - 1);
        this->path[PATH_MAX_LENGTH - 1] = '\0';
    }

    int LoadAudioFileTask::run()
    {
        destroy();

        AudioFile *af = new (std::nothrow) AudioFile();
        if (af == nullptr)
            return -1;
        if (af->load(path, -1.0f) != STATUS_OK)
        {
            af->destroy();
            delete af;
            return -1;
        }

        pFile = af;
        return 0;
    }

    AudioFile *LoadAudioFileTask::file()
    {
        if ((!completed()) || (taken) || (pFile == nullptr))
            return nullptr;
        taken = true;
        return pFile;
    }

    void LoadAudioFileTask::destroy()
    {
        // A taken file belongs to the caller of file(), so only the pointer is dropped.
        if ((pFile != nullptr) && (!taken))
        {
            pFile->destroy();
            delete pFile;
        }
        pFile = nullptr;
        taken = false;
    }
}

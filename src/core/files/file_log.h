#ifndef URX_SRC_CORE_FILES_FILE_LOG_H_
#define URX_SRC_CORE_FILES_FILE_LOG_H_

namespace urx
{
    // One "[ERR] " line on stderr: "<what> '<path>': <detail>", or
    // "<what>: <detail>" when path is null. Control characters are shown as
    // '?' so that the line stays one line.
    void log_file_error(const char *what, const char *path, const char *detail);
}

#endif // URX_SRC_CORE_FILES_FILE_LOG_H_

#ifndef URX_CORE_STATUS_H_
#define URX_CORE_STATUS_H_

namespace urx
{
    // Result of an operation that can fail; 0 is success.
    typedef int status_t;

    enum status_code_t
    {
        STATUS_OK,
        STATUS_UNSPECIFIED,
        STATUS_LOADING,
        STATUS_UNKNOWN_ERR,
        STATUS_NO_MEM,
        STATUS_NOT_FOUND,
        STATUS_BAD_FORMAT,
        STATUS_UNSUPPORTED_FORMAT,
        STATUS_CORRUPTED_FILE,
        STATUS_INVALID_UID,
        STATUS_DISCONNECTED,

        // Returned for a failed JACK client operation; it has no text.
        STATUS_JACK_FAILED,

        STATUS_TOTAL
    };

    // Texts of the codes, indexed by code; null where a code has no text.
    extern const char * const status_descriptions[STATUS_TOTAL];

    // Any thread: the text of a code, null for codes without one.
    const char *get_status(int code);
}

#endif // URX_CORE_STATUS_H_

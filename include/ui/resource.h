#ifndef URX_UI_RESOURCE_H_
#define URX_UI_RESOURCE_H_

#include <stddef.h>

namespace urx
{
    enum resource_type_t
    {
        RESOURCE_END = 0, // ends a table
        RESOURCE_XML = 1, // document in the compact XML form
        RESOURCE_PNG = 2  // PNG file bytes
    };

    // One row of a resource table; a table ends with a row of type 0.
    struct resource_t
    {
            int         type;
            const char *id; // compared exactly
            const void *data;
            size_t      size; // bytes at data, so that readers stay in bounds
    };

    // A resource table with the string dictionary its documents refer to.
    struct resource_set_t
    {
            const resource_t *table;
            const char       *dictionary;
            size_t            dictionary_size; // bytes, the last one a NUL
    };

    // Generated at build time from res/: the layouts, the theme and the logos.
    extern const resource_t     builtin_resources[];
    extern const char * const   xml_dictionary;
    extern const resource_set_t builtin_resource_set;

    // Any thread: the first row of the type whose id equals id, or null.
    const resource_t *find_resource(const resource_set_t *set, int type, const char *id);
}

#endif // URX_UI_RESOURCE_H_

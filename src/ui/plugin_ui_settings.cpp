/*
 * Writes port values to text files and reads them back, both for settings exported by the user and
 * for the global configuration in the home directory. Saving goes through replace_file(), which
 * lets serialize_ports() fill a temporary file and then renames it over the target. Loading goes
 * through deserialize_ports(), which splits the file into keys and values and has apply_changes()
 * set the matching port and notify its listeners. Output ports are neither written nor changed.
 */
#include <ui/plugin_ui.h>

#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <metadata/port_list.h>
#include <metadata/units.h>
#include <metadata/uri.h>
#include <ui/numbers.h>
#include <ui/settings_file.h>

namespace urx
{
    static const char   CONFIG_FOLDER[] = "urx-plugins";
    static const char   CONFIG_NAME[]   = "urx-plugins";
    static const size_t PATH_SIZE       = 4096;

    static void write_rule(FILE *fd)
    {
        fputs("#-------------------------------------------------------------------------------\n", fd);
    }

    static void write_header(FILE *fd, const plugin_metadata_t *meta, bool global)
    {
        write_rule(fd);
        fputs("#\n", fd);
        if (global)
            fputs("# This file contains global configuration of plugins.\n", fd);
        else
        {
            fputs("# This file contains configuration of the audio plugin.\n", fd);
            if (meta != nullptr)
            {
                fprintf(fd, "#   Plugin name:         %s (%s)\n", meta->name, meta->description);
                // The version packs one number per byte: 0x010203 prints as 1.2.3.
                fprintf(fd, "#   Plugin version:      %d.%d.%d\n",
                        int((meta->version >> 16) & 0xff), int((meta->version >> 8) & 0xff),
                        int(meta->version & 0xff));
                if (meta->lv2_uid != nullptr)
                    fprintf(fd, "#   LV2 URI:             %s%s\n", URX_LV2_PLUGIN_URI_PREFIX, meta->lv2_uid);
                if (meta->vst_uid != nullptr)
                    fprintf(fd, "#   VST identifier:      %s\n", meta->vst_uid);
                if (meta->ladspa_id != 0)
                    fprintf(fd, "#   LADSPA identifier:   %d\n", int(meta->ladspa_id));
            }
        }
        fputs("#\n", fd);
        fputs("# Written by the URX plug-ins editor; read back by \"Import settings\".\n", fd);
        fputs("# Each line holds <port id> = <value>; lines starting with \"#\" are comments.\n", fd);
        fputs("#\n", fd);
        write_rule(fd);
        fputs("\n", fd);
    }

    // Writes a comment with name, unit and range, then the "id = value" line. The value's format
    // must suit what apply_changes() parses for the same unit.
    static void write_control(FILE *fd, IUIPort *port, const port_t *p)
    {
        const char *unit = encode_unit(p->unit);
        if (unit != nullptr)
            fprintf(fd, "# %s [%s]", p->name, unit);
        else
            fprintf(fd, "# %s", p->name);

        bool discrete = (is_discrete_unit(p->unit)) || (p->flags & FLAG_INTEGER);
        // One bound flag is enough to print both limits. An enumeration takes its upper limit from
        // the item count: a minimum of 0 with 3 items prints 0..2.
        if ((p->flags & (FLAG_LOWER | FLAG_UPPER)) || (p->unit == UNIT_ENUM) || (p->unit == UNIT_BOOL))
        {
            if (!discrete)
                fprintf(fd, ": %.6f..%.6f", p->min, p->max);
            else if (p->unit == UNIT_BOOL)
                fputs(": true/false", fd);
            else if (p->unit == UNIT_ENUM)
                fprintf(fd, ": %d..%d", int(truncate_value(p->min)),
                        int(truncate_value(p->min)) + int(list_size(p->items)) - 1);
            else
                fprintf(fd, ": %d..%d", int(truncate_value(p->min)), int(truncate_value(p->max)));
        }
        fputs("\n", fd);

        if ((p->unit == UNIT_ENUM) && (p->items != nullptr))
        {
            // Items are numbered from the port's minimum, so the printed number is the value to
            // put in the file.
            int value = truncate_value(p->min);
            for (const char * const *item = p->items; *item != nullptr; ++item)
                fprintf(fd, "#   %d: %s\n", value++, *item);
        }

        float v = port->getValue();
        if (!discrete)
            fprintf(fd, "%s = %.6f\n", p->id, v);
        else if (p->unit == UNIT_BOOL)
            fprintf(fd, "%s = %s\n", p->id, (v >= 0.5f) ? "true" : "false");
        else
            fprintf(fd, "%s = %d\n", p->id, int(truncate_value(v)));
        fputs("\n", fd);
    }

    static void write_path(FILE *fd, IUIPort *port, const port_t *p)
    {
        fprintf(fd, "# %s [pathname]\n", p->name);
        char *escaped = escape_characters(port->getBuffer<const char>());
        fprintf(fd, "%s = \"%s\"\n\n", p->id, (escaped != nullptr) ? escaped : "");
        free(escaped);
    }

    void plugin_ui::serialize_ports(FILE *fd, cvector<IUIPort> &list, bool global)
    {
        // Lasts until the method returns and keeps a decimal point in the output; under a locale
        // with a decimal comma, 0.5 would otherwise be written as "0,500000".
        c_numeric_scope c_locale;

        write_header(fd, meta, global);
        for (size_t i = 0; i < list.size(); ++i)
        {
            IUIPort      *port = list.at(i);
            const port_t *p    = port->metadata();
            // Outputs are computed by the plugin rather than set, so storing them would serve no
            // later import.
            if ((p == nullptr) || (p->flags & FLAG_OUTPUT))
                continue;
            switch (p->role)
            {
                case ROLE_CONTROL:
                case ROLE_PORT_SET:
                    write_control(fd, port, p);
                    break;
                case ROLE_PATH:
                    write_path(fd, port, p);
                    break;
                default:
                    break;
            }
        }
        write_rule(fd);
    }

    // Returns true when the key names a port that can be set, even if the value was refused and
    // the port left alone; false for an unknown key, an output or another role. Only the first
    // port with that id is considered.
    bool plugin_ui::apply_changes(const char *key, const char *value, cvector<IUIPort> &list)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            IUIPort      *port = list.at(i);
            const port_t *p    = port->metadata();
            if ((p == nullptr) || (strcmp(p->id, key) != 0))
                continue;

            if (p->flags & FLAG_OUTPUT)
                return false;

            if (p->role == ROLE_PATH)
            {
                port->write(value, strlen(value));
                port->notifyAll();
                return true;
            }
            if ((p->role != ROLE_CONTROL) && (p->role != ROLE_PORT_SET))
                return false;

            float v;
            // Only "true" in any case and "1" switch the port on; other text counts as false.
            if (p->unit == UNIT_BOOL)
                v = (parse_bool(value)) ? 1.0f : 0.0f;
            else
            {
                float f;
                // strtof() accepts words such as "nan" and "inf", so they have to be stopped here
                // before they reach setValue().
                if ((parse_float(value, &f)) && (!isfinite(f)))
                {
                    fprintf(stderr, "[WRN] Ignored the value '%s' of %s: not a finite number\n", value, key);
                    return true;
                }

                int64_t n;
                if (is_discrete_unit(p->unit))
                {
                    // Parsing stops at the first character that is not part of a whole number, so
                    // "2.7" gives 2.
                    if (!parse_int(value, &n))
                        return true;
                    v = float(n);
                }
                else if (!parse_float(value, &v))
                    return true;
            }

            port->setValue(v);
            port->notifyAll();
            return true;
        }
        return false;
    }

    void plugin_ui::deserialize_ports(FILE *fd, cvector<IUIPort> &list)
    {
        buffer_t buf;
        if (!init_buf(&buf, 4096))
            return;

        // Counts skipped lines too, so that the number in the warning matches the file.
        for (size_t line = 1;; ++line)
        {
            int res = read_line(fd, &buf);
            if ((res == LINE_EOF) || (res == LINE_NO_MEM))
                break;
            // An overlong line costs only itself; reading goes on with the next one.
            if (res == LINE_TOO_LONG)
                fprintf(stderr, "[WRN] Skipped line %zu: longer than %zu bytes\n", line, MAX_SETTINGS_LINE);
            else
            {
                char *key, *value;
                if (parse_line(&buf, &key, &value))
                    apply_changes(key, value, list);
            }
            // The buffer is reused, so it is emptied on every pass, after a skipped line as well.
            clear_buf(&buf);
        }
        destroy_buf(&buf);
    }

    bool plugin_ui::export_settings(const char *path)
    {
        // The flag affects only the header text, which then describes the plugin.
        return replace_file(path, ports, false);
    }

    bool plugin_ui::import_settings(const char *path)
    {
        // Values are applied as they are read, so those before a read error stay in effect
        // although the result is false.
        FILE *fd = fopen(path, "r");
        if (fd == nullptr)
            return false;
        deserialize_ports(fd, ports);
        // A folder opens, but cannot be read: that import did nothing.
        const bool read_ok = !ferror(fd);
        fclose(fd);
        return read_ok;
    }

    // Succeeds when the directory already exists and fails when something else has that name.
    // mkdir() creates a single level, so parents have to be made first.
    bool plugin_ui::create_directory(const char *path)
    {
        struct stat st;
        if (stat(path, &st) == 0)
            return S_ISDIR(st.st_mode);
        if (errno != ENOENT)
            return false;
        if (mkdir(path, 0777) == 0)
            return true;
        fprintf(stderr, "[ERR] Error while trying to create configuration directory %s\n", path);
        return false;
    }

    // snprintf into a path buffer; false when the text does not fit, so
    // that a cut path never names another file.
    static bool format_path(char *dst, size_t size, const char *fmt, ...)
    {
        va_list args;
        va_start(args, fmt);
        // vsnprintf() returns the full length without the terminator, so a result equal to size
        // already means a cut: 8 characters do not fit in 8 bytes.
        int n = vsnprintf(dst, size, fmt, args);
        va_end(args);
        return (n >= 0) && (size_t(n) < size);
    }

    // With HOME=/home/u this gives /home/u/.config/urx-plugins/urx-plugins.cfg. Missing
    // directories are created on the way, even when the caller only wants to read.
    bool plugin_ui::config_file_path(char *path, size_t size)
    {
        const char *home = getenv("HOME");
        if (home == nullptr)
            return false;

        char dir[PATH_SIZE];
        if ((!format_path(dir, sizeof(dir), "%s/.config", home)) ||
            (!create_directory(dir)))
            return false;
        if ((!format_path(dir, sizeof(dir), "%s/.config/%s", home, CONFIG_FOLDER)) ||
            (!create_directory(dir)))
            return false;
        return format_path(path, size, "%s/.config/%s/%s.cfg", home, CONFIG_FOLDER, CONFIG_NAME);
    }

    bool plugin_ui::replace_file(const char *path, cvector<IUIPort> &list, bool global)
    {
        // An existing file is replaced where it really is, so that a link to
        // it stays a link; it keeps its permissions. A device or a pipe is
        // never replaced by a plain file.
        char        target[PATH_MAX];
        struct stat st;
        const bool  exists = stat(path, &st) == 0;
        if (exists)
        {
            if ((!S_ISREG(st.st_mode)) || (realpath(path, target) == nullptr))
                return false;
            path = target;
        }

        // Written beside the file and renamed over it: a crash or a full
        // disk leaves the old file or the new one, never a cut one.
        char temp[PATH_SIZE + 8];
        // The temporary file shares the target's directory because rename() cannot move a file
        // across file systems.
        if (!format_path(temp, sizeof(temp), "%s.XXXXXX", path))
            return false;
        int fd = mkstemp(temp);
        if (fd < 0)
            return false;
        // mkstemp() creates the file for its owner only. The old file's mode is copied over it; a
        // file that did not exist before keeps the narrow mode.
        if ((exists) && (fchmod(fd, st.st_mode & 07777) != 0))
        {
            close(fd);
            unlink(temp);
            return false;
        }
        FILE *f = fdopen(fd, "w");
        // Until fdopen() succeeds the descriptor has to be closed by hand; afterwards fclose()
        // does it.
        if (f == nullptr)
        {
            close(fd);
            unlink(temp);
            return false;
        }

        serialize_ports(f, list, global);
        // The order matters: fflush() hands the buffered text to the system before fsync() forces
        // it to disk, and ferror() reports writes that failed earlier.
        bool ok = (fflush(f) == 0) && (!ferror(f)) && (fsync(fileno(f)) == 0);
        // fclose() stands first so that it runs even when ok is already false; the other way round
        // the stream would leak.
        ok      = (fclose(f) == 0) && (ok);
        // Renaming comes last, once the content is known to be complete; on failure only the
        // temporary file is removed and the old one stays.
        if ((!ok) || (rename(temp, path) != 0))
        {
            unlink(temp);
            return false;
        }
        return true;
    }

    bool plugin_ui::save_global_config()
    {
        char path[PATH_SIZE];
        if (!config_file_path(path, sizeof(path)))
            return false;
        return replace_file(path, config_ports, true);
    }

    void plugin_ui::load_global_config()
    {
        char path[PATH_SIZE];
        if (!config_file_path(path, sizeof(path)))
            return;
        // A missing file is normal on a first run, and the ports then keep their initial values.
        FILE *fd = fopen(path, "r");
        if (fd == nullptr)
            return;
        deserialize_ports(fd, config_ports);
        fclose(fd);
    }
}

/*
 * Keeps a port's data in memory where a test can set and inspect it: a number, a text or a mesh.
 * Setting the value or writing a text notifies no listener here, and the value is not limited to
 * the port's range.
 */
#include <ui/support/test_ui_port.h>

#include <string.h>
#include <metadata/port.h>

namespace urx
{
    namespace test
    {
        TestUIPort::TestUIPort(const port_t *meta):
            IUIPort(meta), value((meta != nullptr) ? meta->start : 0.0f)
        {
            // For a mesh port, step and start give the dimensions of the mesh.
            if ((meta != nullptr) && (meta->role == ROLE_MESH))
                mesh = mesh_t::create(size_t(meta->step), size_t(meta->start), 16);
        }

        TestUIPort::~TestUIPort()
        {
            mesh_t::destroy(mesh);
        }

        void TestUIPort::fill_mesh(const std::vector<std::vector<float>> &arrays)
        {
            size_t items = (arrays.empty()) ? 0 : arrays[0].size();
            // The first array sets the length for all, so a shorter one would be read past its
            // end. Two arrays of 3 floats end in data(2, 3).
            for (size_t i = 0; i < arrays.size(); ++i)
                memcpy(mesh->arrays[i], arrays[i].data(), items * sizeof(float));
            mesh->data(arrays.size(), items);
        }

        void TestUIPort::write(const void *data, size_t size)
        {
            if (data != nullptr)
                path.assign(static_cast<const char *>(data), size);
            else
                path.clear();
            ++writes;
        }

        void *TestUIPort::getBuffer()
        {
            if (mesh != nullptr)
                return mesh;
            // Before any write this is an empty text, not null. The pointer holds until the next
            // write().
            return const_cast<char *>(path.c_str());
        }

        float TestUIPort::getValue()
        {
            return value;
        }

        void TestUIPort::setValue(float v)
        {
            value = v;
        }

        port_t make_control(const char *id, float min, float max, float start, int unit, int flags)
        {
            // The id is kept as a pointer, so its text must outlive the description.
            port_t p = { id, id, unit, ROLE_CONTROL, flags, min, max, start, 0.0f, nullptr, nullptr };
            return p;
        }
    }
}

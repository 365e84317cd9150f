#ifndef URX_CONTAINER_VST_VST_UI_PORTS_H_
#define URX_CONTAINER_VST_VST_UI_PORTS_H_

#include <stdint.h>

#include <container/vst/vst_port.h>
#include <core/mesh.h>
#include <ui/ui_port.h>

// The editor's side of the VST ports. Both sides live in one library: each
// UI port points at its processing-side twin and takes its state over when
// the editor's timer calls sync(). Everything here runs on the editor
// (host GUI) thread.

namespace urx
{
    class VSTMeshPort;
    class VSTMeterPort;
    class VSTParameterPort;
    class VSTPathPort;
    class VSTPortGroup;

    class VSTUIPort: public IUIPort
    {
        protected:
            VSTPort *port;

        public:
            VSTUIPort(const port_t *meta, VSTPort *port);
            virtual ~VSTUIPort() override;

        public:
            // Takes the twin's state over; true when something changed.
            virtual bool sync();
            // Makes the next sync() report the state again.
            virtual void resync();

        public:
            VSTPort *twin() const { return port; }
    };

    class VSTUIParameterPort: public VSTUIPort
    {
        protected:
            float    value;
            uint32_t serial; // the twin's counter last seen

        public:
            VSTUIParameterPort(const port_t *meta, VSTParameterPort *port);

        public:
            virtual float getValue() override;
            // An edit: the twin takes it and tells the host.
            virtual void setValue(float v) override;
            virtual bool sync() override;
            virtual void resync() override;
    };

    class VSTUIMeterPort: public VSTUIPort
    {
        protected:
            float value;

        public:
            VSTUIMeterPort(const port_t *meta, VSTMeterPort *port);

        public:
            virtual float getValue() override;
            // A peak meter takes the twin's value and resets it in one step.
            virtual bool sync() override;
            virtual void resync() override;
    };

    class VSTUIPortGroup: public VSTUIPort
    {
        public:
            VSTUIPortGroup(const port_t *meta, VSTPortGroup *port);

        public:
            virtual float getValue() override;
            virtual void  setValue(float v) override;
    };

    class VSTUIMeshPort: public VSTUIPort
    {
        protected:
            mesh_t *mesh; // own copy, same dimensions

        public:
            VSTUIMeshPort(const port_t *meta, VSTMeshPort *port);
            virtual ~VSTUIMeshPort() override;

        public:
            // False when the mesh could not be allocated.
            bool          init();
            virtual void *getBuffer() override;
            // Copies a filled twin and hands it back to the plug-in.
            virtual bool sync() override;
    };

    class VSTUIPathPort: public VSTUIPort
    {
        public:
            VSTUIPathPort(const port_t *meta, VSTPathPort *port);

        public:
            // The editor's copy of the current path.
            virtual void *getBuffer() override;
            // A path from the editor, at most 4095 bytes kept.
            virtual void write(const void *data, size_t size) override;
            virtual bool sync() override;
    };
}

#endif // URX_CONTAINER_VST_VST_UI_PORTS_H_

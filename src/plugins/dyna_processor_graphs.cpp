#include <plugins/dyna_processor.h>

#include <core/mesh.h>
#include <dsp/dsp.h>

namespace urx
{
    void dyna_processor_base::send_histories()
    {
        // Without a period (a rate below 80 Hz) the histories hold nothing
        // of the current rate.
        if (((pause) && (!clear)) || (graph_period == 0))
            return;

        // Only the histories that have a port, listed when they were bound.
        // Cleared apart, so that the walk over the ports tests no flag.
        if (clear)
            for (size_t i = 0; i < history_count; ++i)
                histories[i].graph->fill(0.0f);

        // The first cycle after binding asks the ports for their meshes;
        // a host without an editor (LADSPA) has none, and then the walk
        // below has nothing to look at.
        if (!history_meshes_known)
        {
            history_mesh_count = 0;
            for (size_t i = 0; i < history_count; ++i)
            {
                mesh_t *mesh = histories[i].port->getBuffer<mesh_t>();
                if (mesh != nullptr)
                    history_meshes[history_mesh_count++] = { histories[i].graph, mesh };
            }
            history_meshes_known = true;
        }

        for (size_t i = 0; i < history_mesh_count; ++i)
        {
            mesh_t *mesh = history_meshes[i].mesh;
            if (!mesh->isEmpty())
                continue;
            const float *points = history_meshes[i].graph->data();
            if (points == nullptr)
                continue;
            dsp::copy(mesh->arrays[0], time_axis, GRAPH_POINTS);
            dsp::copy(mesh->arrays[1], points, GRAPH_POINTS);
            mesh->data(2, GRAPH_POINTS);
        }
    }

    // Inline at both uses: mostly the curve is not sent, and then the call
    // would cost more than its tests.
    inline __attribute__((always_inline)) void dyna_processor_base::send_curve(channel_t *c, IPort *p, size_t bit)
    {
        if ((p == nullptr) || (!(c->sync.load() & bit)))
            return;
        mesh_t *mesh = p->getBuffer<mesh_t>();
        if ((mesh == nullptr) || (!mesh->isEmpty()))
            return; // the bit stays: sent once the editor took the last one

        // Cleared before the curve is taken, so that an editor connecting
        // meanwhile raises it again and gets the next one.
        c->sync.fetch_and(~bit);
        dsp::copy(mesh->arrays[0], curve_levels, CURVE_POINTS);
        if (bit == SYNC_MODEL)
            c->processor.model(mesh->arrays[1], curve_levels, CURVE_POINTS);
        else
        {
            c->processor.curve(mesh->arrays[1], curve_levels, CURVE_POINTS);
            if (c->makeup != 1.0f)
                dsp::scale(mesh->arrays[1], mesh->arrays[1], c->makeup, CURVE_POINTS);
        }
        mesh->data(2, CURVE_POINTS);
    }

    void dyna_processor_base::send_curves(channel_t *c)
    {
        // Mostly neither curve is asked for: one look at the bits then.
        const size_t asked = c->sync.load();
        if (asked & SYNC_MODEL)
            send_curve(c, c->p_model, SYNC_MODEL);
        if (asked & SYNC_CURVE)
            send_curve(c, c->p_curve, SYNC_CURVE);

        IPort *env = c->p_meter[LEVEL_ENV], *level = c->p_meter[LEVEL_CURVE];
        if ((env == nullptr) || (level == nullptr))
            return;
        c->dot_in  = env->getValue();
        c->dot_out = c->processor.curve(c->dot_in) * c->makeup;
        level->setValue(c->dot_out);
    }
}

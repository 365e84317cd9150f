/*
 * Stands in for toolkit widgets so that a test can check what a layout did to them. The factory
 * gives the recorders it creates a pointer to its one journal, so events of different widgets end
 * up in a single sequence, while counters, attributes and children stay with the widget. Some
 * kinds bypass recording and come from the base factory, the graph objects among them when
 * real_graph_objects is set.
 */
#include <ui/support/recording_widget.h>

#include <ui/support/recording_graph.h>

namespace urx
{
    namespace test
    {
        RecordingWidget::RecordingWidget(plugin_ui *ui, widget_t kind, std::vector<std::string> *journal):
            IWidget(ui, kind), journal(journal)
        {
        }

        RecordingWidget::~RecordingWidget()
        {
        }

        std::string RecordingWidget::label() const
        {
            const char *tag = widget_type(kind);
            const char *id  = attribute("id");
            std::string s   = (tag != nullptr) ? tag : "?";
            if (id != nullptr)
                s += std::string("#") + id;
            return s;
        }

        void RecordingWidget::notify(IUIPort *port)
        {
            ++notifications;
            IWidget::notify(port);
        }

        void RecordingWidget::set(widget_attribute_t att, const char *value)
        {
            // Stored before label() is called, so the line that sets an id already carries it:
            // with the tag knob and the id gain it reads "knob#gain:set id=gain". The value must
            // not be null, as a string is made from it.
            attributes.emplace_back(widget_attributes[att], value);
            if (journal != nullptr)
                journal->push_back(label() + ":set " + widget_attributes[att] + "=" + value);
            IWidget::set(att, value);
        }

        void RecordingWidget::begin()
        {
            ++begins;
            if (journal != nullptr)
                journal->push_back(label() + ":begin");
        }

        void RecordingWidget::end()
        {
            ++ends;
            if (journal != nullptr)
                journal->push_back(label() + ":end");
            IWidget::end();
        }

        void RecordingWidget::add(IWidget *child)
        {
            children.push_back(child);
            if (journal != nullptr)
            {
                // Children made by the base factory are not RecordingWidgets, so real graph
                // objects are logged as "port" too, and so is a null child.
                RecordingWidget *r = dynamic_cast<RecordingWidget *>(child);
                journal->push_back(label() + ":add " + ((r != nullptr) ? r->label() : "port"));
            }
        }

        void RecordingWidget::hide()
        {
            ++hides;
        }

        void RecordingWidget::show()
        {
            ++shows;
        }

        void RecordingWidget::draw()
        {
            ++draws;
        }

        const char *RecordingWidget::attribute(const char *name) const
        {
            // Searched from the back so that a repeated attribute gives its latest value:
            // width=100 followed by width=200 returns "200". Counting i down to 1 and indexing
            // with i - 1 keeps the unsigned index from wrapping. The returned pointer is good only
            // until the next set(), which may move the strings.
            for (size_t i = attributes.size(); i > 0; --i)
                if (attributes[i - 1].first == name)
                    return attributes[i - 1].second.c_str();
            return nullptr;
        }

        RecordingFactory::RecordingFactory(bool real_graph_objects):
            IWidgetFactory("/test/resources"), real_graph_objects(real_graph_objects)
        {
        }

        IWidget *RecordingFactory::createWidget(plugin_ui *ui, widget_t kind)
        {
            switch (kind)
            {
                case W_PORT:
                {
                    IWidget *w = IWidgetFactory::createWidget(ui, kind);
                    // The unchecked cast rests on the base factory answering W_PORT with a
                    // PortAlias.
                    aliases.push_back(static_cast<PortAlias *>(w));
                    return w;
                }
                case W_ROW:
                case W_WINDOW:
                    return IWidgetFactory::createWidget(ui, kind);
                case W_GRAPH:
                    if (real_graph_objects)
                    {
                        RecordingGraph *g = new RecordingGraph(ui, &journal);
                        created.push_back(g);
                        return g;
                    }
                    break;
                case W_AXIS: case W_MARKER: case W_MESH: case W_BASIS:
                case W_CENTER: case W_TEXT: case W_DOT:
                    // These objects are not added to created and get no journal, so of_kind()
                    // finds none of them in this mode.
                    if (real_graph_objects)
                        return IWidgetFactory::createWidget(ui, kind);
                    break;
                default:
                    break;
            }
            RecordingWidget *w = new RecordingWidget(ui, kind, &journal);
            created.push_back(w);
            return w;
        }

        std::vector<RecordingWidget *> RecordingFactory::of_kind(widget_t kind) const
        {
            std::vector<RecordingWidget *> res;
            for (RecordingWidget *w: created)
                if (w->getClass() == kind)
                    res.push_back(w);
            return res;
        }
    }
}

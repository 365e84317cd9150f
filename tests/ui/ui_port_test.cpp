/*
 * Tests for the listener list of a UI port and for the control port that limits and saves its
 * value. The list tests bind listeners that record their calls, some of which change the list
 * while notifyAll() is walking it. They fix what such a change does to the running walk and to the
 * next one. The control port test watches the configuration file to see when a value is saved.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <metadata/units.h>
#include <ui/plugin_ui.h>
#include <ui/support/test_editor.h>
#include <ui/support/test_ui_port.h>
#include <ui/support/test_variant.h>
#include <ui/ui_control_port.h>

namespace urx
{
    using test::CountingListener;

    namespace
    {
        // Unbinds a victim (possibly itself) when notified.
        class UnbindingListener: public IUIPortListener
        {
            public:
                IUIPort            *port;
                IUIPortListener    *victim;
                int                 calls = 0;

                UnbindingListener(IUIPort *port, IUIPortListener *victim): port(port), victim(victim) {}
                // Uses the stored port, not the argument, and changes the list from inside the
                // walk. A null victim stands for the listener itself, since this cannot be named
                // in a constructor argument.
                virtual void notify(IUIPort *) { ++calls; port->unbind((victim != nullptr) ? victim : this); }
        };

        // Binds a newcomer (possibly itself again) when first notified.
        class BindingListener: public IUIPortListener
        {
            public:
                IUIPort            *port;
                IUIPortListener    *newcomer;
                int                 calls = 0;

                BindingListener(IUIPort *port, IUIPortListener *newcomer): port(port), newcomer(newcomer) {}
                virtual void notify(IUIPort *)
                {
                    // Binding on the first call alone keeps the list from growing with each later
                    // notification, so the counts in the tests stay predictable.
                    if (++calls == 1)
                        port->bind((newcomer != nullptr) ? newcomer : this);
                }
        };
    }

    TEST(UIPort, BaseAnswersAsAPortWithoutData)
    {
        IUIPort p(nullptr);
        // NaN marks "no value"; it needs isnan(), as NaN compares unequal to everything.
        EXPECT_TRUE(isnan(p.getValue()));
        EXPECT_EQ(p.getBuffer(), nullptr);
        EXPECT_EQ(p.metadata(), nullptr);
    }

    TEST(UIPort, NotifiesInBindingOrderIncludingDuplicates)
    {
        IUIPort p(nullptr);
        std::vector<int> order;
        struct Tagged: public IUIPortListener
        {
            std::vector<int> *order; int tag;
            Tagged(std::vector<int> *o, int t): order(o), tag(t) {}
            void notify(IUIPort *) override { order->push_back(tag); }
        } a(&order, 1), b(&order, 2);

        p.bind(&a);
        p.bind(&b);
        p.bind(&a);
        p.notifyAll();
        EXPECT_EQ(order, (std::vector<int>{ 1, 2, 1 }));

        // The first occurrence goes, the last listener takes its place.
        order.clear();
        // The list a, b, a loses its first entry and the last a moves into the gap, leaving a, b.
        // Shifting the rest down would leave b, a and the tags 2, 1.
        EXPECT_TRUE(p.unbind(&a));
        p.notifyAll();
        EXPECT_EQ(order, (std::vector<int>{ 1, 2 }));
        EXPECT_FALSE(p.unbind(nullptr));
    }

    TEST(UIPort, ListenersRemovedDuringTheWalkAreSkipped)
    {
        IUIPort p(nullptr);
        CountingListener last;
        // Bound ahead of its victim, so the victim is still waiting for its turn when it is
        // removed.
        UnbindingListener first(&p, &last);
        p.bind(&first);
        p.bind(&last);
        p.notifyAll();
        EXPECT_EQ(first.calls, 1);
        EXPECT_TRUE(last.seen.empty());

        UnbindingListener self(&p, nullptr);
        CountingListener other;
        // Empties the list of the first half, so the count below covers self and other alone.
        p.unbindAll();
        p.bind(&self);
        p.bind(&other);
        p.notifyAll();      // other moves into the hole and is not reached again
        EXPECT_EQ(self.calls, 1);
        EXPECT_EQ(p.listener_count(), 1u);
    }

    TEST(UIPort, ListenersBoundDuringTheWalkWaitForTheNextOne)
    {
        IUIPort p(nullptr);
        CountingListener late;
        // After the first walk the list is binder, again, late, again. The second walk reaches all
        // four entries, which takes again from 1 call to 1 + 2 = 3, and neither listener binds
        // anything more.
        BindingListener binder(&p, &late);
        BindingListener again(&p, nullptr);
        p.bind(&binder);
        p.bind(&again);
        p.notifyAll();
        EXPECT_EQ(binder.calls, 1);
        EXPECT_EQ(again.calls, 1);          // not reached through its second entry
        EXPECT_TRUE(late.seen.empty());
        EXPECT_EQ(p.listener_count(), 4u);

        p.notifyAll();
        EXPECT_EQ(late.seen.size(), 1u);
        EXPECT_EQ(again.calls, 3);
    }

    TEST(UIPort, UnbindSetRemovesEveryListedListenerAndKeepsTheOrder)
    {
        IUIPort p(nullptr);
        CountingListener l[4];
        // Listeners 0 and 1 are bound twice each, so removing the set must drop four of the six
        // entries, not just the first match of each.
        for (int i: { 0, 1, 0, 2, 3, 1 })
            p.bind(&l[i]);
        IUIPortListener *set[] = { &l[0], &l[1] };
        // The set is passed in ascending address order.
        if (set[1] < set[0])
            std::swap(set[0], set[1]);
        p.unbind_set(set, 2);
        EXPECT_EQ(p.listener_count(), 2u);
        p.notifyAll();
        EXPECT_EQ(l[2].seen.size(), 1u);
        EXPECT_EQ(l[3].seen.size(), 1u);
        EXPECT_TRUE(l[0].seen.empty());
        EXPECT_TRUE(l[1].seen.empty());
    }

    TEST(UIControlPort, LimitsAndSavesOnlyOnAChange)
    {
        // Declared before the editor, so the temporary home is in place when the editor starts and
        // outlives it.
        test::TempHome home;
        port_t meta = test::make_control("mount_stud", 0.0f, 1.0f, 1.0f, UNIT_BOOL, 0x06);
        plugin_ui ui(&test::test_variant_metadata, new test::RecordingFactory());
        UIControlPort port(&meta, &ui);
        EXPECT_EQ(port.getValue(), 1.0f);

        port.setValue(5.0f);            // above the maximum: stored as the maximum, no change
        EXPECT_EQ(port.getValue(), 1.0f);
        // stat() fails while there is no file, which shows that the limited value, equal to the
        // current 1, was not saved.
        struct stat st;
        EXPECT_NE(stat(home.config_file().c_str(), &st), 0);

        port.setValue(0.0f);
        EXPECT_EQ(port.getValue(), 0.0f);
        ASSERT_EQ(stat(home.config_file().c_str(), &st), 0);

        // With the file gone, any further save would show by creating it again.
        unlink(home.config_file().c_str());
        port.setValue(0.0f);            // the same value again writes nothing
        EXPECT_NE(stat(home.config_file().c_str(), &st), 0);
        ui.destroy();
    }
}

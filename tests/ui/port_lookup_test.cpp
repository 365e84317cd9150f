/*
 * Exercises plugin_ui::port(), which finds a port by host id, by alias, by the ui: prefix or by a
 * template with bracketed index ports. Templates are answered by a UISwitchedPort that listens to
 * its index ports, so tests store an index value, call notifyAll() and then look at the target.
 * Tests that need another port list build their own editor, and the last one checks the template
 * tokenizer alone.
 */
#include <gtest/gtest.h>

#include <ctype.h>
#include <string.h>
#include <memory>
#include <string>
#include <vector>
#include <ui/plugin_ui.h>
#include <ui/port_alias.h>
#include <ui/support/test_editor.h>
#include <ui/support/test_ui_port.h>
#include <ui/support/test_variant.h>
#include <ui/ui_switched_port.h>
#include <ui/widget_factory.h>

namespace urx
{
    using test::CountingListener;
    using test::TempHome;
    using test::TestEditor;

    class PortLookup: public ::testing::Test
    {
        protected:
            TempHome        home;
            TestEditor      editor { &test::test_variant_metadata, &builtin_resource_set, false };

            IUIPort *port(const char *name) { return editor.ui->port(name); }

            // Makes an alias the way a layout does, as a W_PORT widget: id is the new name and
            // value the name it stands for.
            PortAlias *alias(const char *id, const char *value)
            {
                IWidget *w = editor.ui->createWidget(W_PORT);
                w->set("id", id);
                w->set("value", value);
                return static_cast<PortAlias *>(w);
            }
    };

    TEST_F(PortLookup, FindsHostPortsById)
    {
        for (const port_t *p = test::test_variant_ports; p->id != nullptr; ++p)
            EXPECT_EQ(port(p->id), editor.find(p->id)) << p->id;
        EXPECT_EQ(port("missing"), nullptr);
        EXPECT_EQ(port("Gain"), nullptr);
        EXPECT_EQ(port(nullptr), nullptr);
    }

    TEST_F(PortLookup, SearchesOneAndZeroPorts)
    {
        static const port_t one[] = { { "only", "Only", 0, ROLE_CONTROL, 0, 0, 1, 0, 0, nullptr, nullptr },
                                      { nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr } };
        static const port_t none[] = { { nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr } };
        plugin_metadata_t meta = test::test_variant_metadata;

        meta.ports = one;
        TestEditor single(&meta, &builtin_resource_set, false);
        EXPECT_EQ(single.ui->port("only"), single.find("only"));
        EXPECT_EQ(single.ui->port("other"), nullptr);

        // meta is shared by both editors, so it changes only after the last lookup in single.
        meta.ports = none;
        TestEditor empty(&meta, &builtin_resource_set, false);
        EXPECT_EQ(empty.ui->port("only"), nullptr);
        EXPECT_EQ(empty.ui->rebuild_sorted_ports(), 0u);
    }

    TEST_F(PortLookup, PortsWithoutADescriptionDoNotHideTheOthers)
    {
        // Host ports added in this order, those without a description
        // anywhere: every described one is still found.
        static const port_t described[] =
        {
            { "delta", "D", 0, ROLE_CONTROL, 0, 0, 1, 0, 0, nullptr, nullptr },
            { "alpha", "A", 0, ROLE_CONTROL, 0, 0, 1, 0, 0, nullptr, nullptr },
            { "charlie", "C", 0, ROLE_CONTROL, 0, 0, 1, 0, 0, nullptr, nullptr },
            { "bravo", "B", 0, ROLE_CONTROL, 0, 0, 1, 0, 0, nullptr, nullptr },
        };
        // A letter adds the described port whose id starts with it, and a dash adds a port with
        // null metadata. "D-ACB" adds delta, one without a description, then alpha, charlie and
        // bravo.
        const char * const orders[] = { "D-ACB", "-DACB", "DA-C-B", "DACB-" };
        for (const char *order: orders)
        {
            SCOPED_TRACE(order);
            std::vector<std::unique_ptr<IUIPort>> ports;     // outlive the editor
            plugin_ui ui(&test::test_variant_metadata, new IWidgetFactory(nullptr));
            for (const char *c = order; *c != '\0'; ++c)
            {
                const port_t *meta = nullptr;
                for (const port_t &p: described)
                    if (toupper(static_cast<unsigned char>(p.id[0])) == *c)
                        meta = &p;
                ports.emplace_back((meta != nullptr) ? new test::TestUIPort(meta) : new IUIPort(nullptr));
                ui.add_port(ports.back().get());
            }
            for (const port_t &p: described)
            {
                IUIPort *found = ui.port(p.id);
                ASSERT_NE(found, nullptr) << p.id;
                EXPECT_EQ(found->metadata(), &p);
            }
            // Sorts after all the described ids, as "aardvark" sorts before them, so the misses
            // cover both ends of the sorted list.
            EXPECT_EQ(ui.port("echo"), nullptr);
            EXPECT_EQ(ui.port("aardvark"), nullptr);
            ui.destroy();
        }
    }

    TEST_F(PortLookup, AliasesFollowOneLevelAndTheFirstWins)
    {
        // Names are followed when port() is called, not when the alias is made, so the order of
        // creation cannot turn "c" into a chain that works.
        alias("c", "d");                    // made before the alias it would chain to
        alias("d", "gain");
        alias("a", "gain");
        alias("a", "time");
        alias("b", "a");
        alias("stud", "ui:mount_stud");
        EXPECT_EQ(port("a"), editor.find("gain"));
        EXPECT_EQ(port("b"), nullptr);      // "a" is not looked up among the aliases again
        EXPECT_EQ(port("d"), editor.find("gain"));
        EXPECT_EQ(port("c"), nullptr);      // nor "d", whichever alias was made first
        ASSERT_NE(port("stud"), nullptr);
        EXPECT_STREQ(port("stud")->metadata()->id, "mount_stud");
        EXPECT_EQ(port("stud"), port("ui:mount_stud"));
    }

    TEST_F(PortLookup, ConfigurationPrefixFallsBackToHostPorts)
    {
        // The id of this host port itself begins with the prefix. No configuration port has that
        // name, so the search goes on among the host ports.
        EXPECT_EQ(port("ui:odd"), editor.find("ui:odd"));
        EXPECT_EQ(port("ui:missing"), nullptr);
    }

    TEST_F(PortLookup, SwitchedPortFollowsItsIndexPort)
    {
        IUIPort *sel = port("sel");
        IUIPort *sp  = port("abc[sel]");
        ASSERT_NE(sp, nullptr);
        // Asking again returns the same object, so listeners bound through either lookup share one
        // switched port.
        EXPECT_EQ(port("abc[sel]"), sp);
        EXPECT_STREQ(sp->metadata()->id, "abc_0");
        EXPECT_EQ(sp->getValue(), 10.0f);

        CountingListener l;
        sp->bind(&l);
        // The index is truncated toward zero and joined to the name with an underscore: 2.99 gives
        // 2 and abc_2, which holds 12, while -0.5 gives 0 and abc_0, which holds 10. Each change
        // must reach the listener exactly once.
        for (auto c: { std::make_pair(2.99f, 12.0f), std::make_pair(-0.5f, 10.0f), std::make_pair(1.0f, 11.0f) })
        {
            l.seen.clear();
            sel->setValue(c.first);
            sel->notifyAll();
            EXPECT_EQ(sp->getValue(), c.second) << c.first;
            EXPECT_EQ(l.seen.size(), 1u);
        }

        // Writes go to the current target, and its changes reach the listeners.
        sp->setValue(42.0f);
        // The loop left sel at 1, so abc_1 is the target.
        EXPECT_EQ(editor.find("abc_1")->value, 42.0f);
        l.seen.clear();
        editor.find("abc_1")->notifyAll();
        EXPECT_EQ(l.seen.size(), 1u);
        editor.find("abc_0")->notifyAll();      // no longer the target
        EXPECT_EQ(l.seen.size(), 1u);
    }

    TEST_F(PortLookup, SwitchedPortWithoutTargetAnswersNeutrally)
    {
        IUIPort *sp = port("abc[sel]");
        port("sel")->setValue(3.0f);            // abc_3 does not exist
        port("sel")->notifyAll();
        // The switched port itself stays valid without a target, so whoever reads its metadata has
        // to allow for null. Writes are dropped, but bound listeners are still notified.
        EXPECT_EQ(sp->metadata(), nullptr);
        EXPECT_EQ(sp->getValue(), 0.0f);
        EXPECT_EQ(sp->getBuffer(), nullptr);
        sp->setValue(5.0f);
        CountingListener l;
        sp->bind(&l);
        sp->notifyAll();
        EXPECT_EQ(l.seen.size(), 1u);
    }

    TEST_F(PortLookup, SeveralIndexPortsAndAliasesInTemplates)
    {
        alias("one", "enabled");                // enabled starts at 1
        // Set before the template is first looked up, so no notification is needed: the new
        // switched port reads its index ports on creation. With enabled at 1 this gives x_1_2.
        editor.find("mode")->value = 2.0f;
        IUIPort *sp = port("x[one][mode]");
        ASSERT_NE(sp, nullptr);
        EXPECT_STREQ(sp->metadata()->id, "x_1_2");
    }

    TEST_F(PortLookup, InvalidTemplatesCreateNothing)
    {
        EXPECT_EQ(port("abc[sel"), nullptr);
        EXPECT_EQ(port("abc[nothere]"), nullptr);
        EXPECT_EQ(editor.find("sel")->listener_count(), 0u);
    }

    TEST(UISwitchedPort, TokenizesIntoOneBlock)
    {
        UISwitchedPort::token_t *t = UISwitchedPort::tokenize("ab[c]d[ee]");
        ASSERT_NE(t, nullptr);
        // A token is a type letter, s for plain text or i for an index port, then its text and a
        // null byte. The literal's own terminator adds one more null, so the 15 bytes compared end
        // with an empty token that closes the list.
        const char expected[] = "sab\0ic\0sd\0iee\0";
        EXPECT_EQ(memcmp(t, expected, sizeof(expected)), 0);
        UISwitchedPort::token_t *n = UISwitchedPort::next_token(t);
        EXPECT_STREQ(n, "ic");
        // The tokens share one allocation, so a single free() of the first releases them all.
        free(t);

        // Empty text gives null just like a missing bracket, so callers cannot tell the two apart.
        EXPECT_EQ(UISwitchedPort::tokenize(""), nullptr);
        EXPECT_EQ(UISwitchedPort::tokenize("a[b"), nullptr);
    }
}

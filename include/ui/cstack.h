#ifndef URX_UI_CSTACK_H_
#define URX_UI_CSTACK_H_

#include <stddef.h>

namespace urx
{
    // Growable stack of untyped pointers (null entries allowed); it never
    // owns what they point to and grows by 16 entries.
    class basic_stack
    {
        private:
            void **items;
            size_t capacity;
            size_t count;

        public:
            basic_stack();
            ~basic_stack();

            basic_stack(const basic_stack &)            = delete;
            basic_stack &operator=(const basic_stack &) = delete;

        public:
            // False, with the stack unchanged, when growing fails.
            bool push_item(void *p);
            // The removed top, null when empty.
            void  *pop_item();
            void  *top_item() const { return (count > 0) ? items[count - 1] : nullptr; }
            size_t size() const { return count; }
            void   flush();
    };

    // Typed view of basic_stack.
    template <class T>
    class cstack: public basic_stack
    {
        public:
            bool push(T *p) { return push_item(p); }
            T   *pop() { return static_cast<T *>(pop_item()); }
            T   *top() const { return static_cast<T *>(top_item()); }
    };
}

#endif // URX_UI_CSTACK_H_

#ifndef URX_CORE_CVECTOR_H_
#define URX_CORE_CVECTOR_H_

#include <stddef.h>

namespace urx
{
    // Growable array of untyped pointers; it never owns what they point to.
    class basic_vector
    {
        private:
            void **items;
            size_t capacity;
            size_t count;

        public:
            basic_vector();
            ~basic_vector();

            basic_vector(const basic_vector &)            = delete;
            basic_vector &operator=(const basic_vector &) = delete;

        public:
            // False, with the vector unchanged, when growing fails.
            bool   add_item(const void *p);
            void  *get_item(size_t i) const { return (i < count) ? items[i] : nullptr; }
            size_t size() const { return count; }
            void   clear() { count = 0; }
            void   flush();
            bool   swap(size_t i, size_t j);
            void   swap_unsafe(size_t i, size_t j);
            bool   remove_item(const void *p, bool fast);

        protected:
            void *item_unsafe(size_t i) const { return items[i]; }
    };

    // Typed view of basic_vector.
    template <class T>
    class cvector: public basic_vector
    {
        public:
            bool add(T *p) { return add_item(p); }
            T   *operator[](size_t i) const { return static_cast<T *>(get_item(i)); }
            // The caller guarantees i < size().
            T   *at(size_t i) const { return static_cast<T *>(item_unsafe(i)); }
            bool remove(const T *p, bool fast) { return remove_item(p, fast); }
    };
}

#endif // URX_CORE_CVECTOR_H_

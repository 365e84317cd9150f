#ifndef URX_CORE_DYNAMICS_STORE_SETTING_H_
#define URX_CORE_DYNAMICS_STORE_SETTING_H_

namespace urx
{
    // Setter body of the dynamics units: a new value raises the pending flag,
    // an unchanged one leaves it alone.
    template <class T>
    inline void store_setting(T &field, T value, bool &pending)
    {
        if (field == value)
            return;
        field   = value;
        pending = true;
    }
}

#endif // URX_CORE_DYNAMICS_STORE_SETTING_H_

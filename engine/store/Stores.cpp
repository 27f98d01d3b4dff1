/*
 * Holds the one Stores object, built when first asked for.
 */
#include "engine/store/EncryptedStore.h"

namespace pw {

Stores& Stores::current() {
    static Stores stores;
    return stores;
}

}  // namespace pw

/*
 * The base notify only throws; CallBackDelegate overrides it to fire its callback.
 */
#include "core/callback.h"

#include <stdexcept>

namespace core {

void CallBackDelegateBase::notify() {
    throw std::logic_error("you must override this method");
}

}  // namespace core

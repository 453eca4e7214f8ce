/*
 * Sets the closed flag that publish and deliver check before delivering anything more.
 */
#include "kit/core/state/cubit.h"

namespace kit {

void CubitBase::close() {
    closed_ = true;
}

} // namespace kit

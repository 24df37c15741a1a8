/*
 * Every call shares one server and points the process at it again.
 */
#include "support/ProcessDisplay.h"

const XSession& UsePrivateDisplay() {
    static const XSession session;
    session.UseInThisProcess();
    return session;
}

#include "session/sharedrecordlist.h"

Q_LOGGING_CATEGORY(lcStores, "krv.session.stores")

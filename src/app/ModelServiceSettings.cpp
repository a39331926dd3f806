#include "app/ModelServiceSettings.h"

#include "base/GlobalConfiguration.h"

t3k::ServiceConfig modelServiceConfigFrom (const GlobalConfiguration& settings)
{
    t3k::ServiceConfig config;
    if (settings.tone3000ApiUrl.isNotEmpty())
        config.apiBase = settings.tone3000ApiUrl;
    if (settings.tone3000WebUrl.isNotEmpty())
        config.webUrl = settings.tone3000WebUrl;
    if (settings.tone3000ClientId.isNotEmpty())
        config.clientId = settings.tone3000ClientId;
    config.redirectPort = settings.tone3000RedirectPort;
    return config;
}

// Proxy settings: when the proxy authenticator survives, and the credentials sent to a proxy.
#include "ProxySettings.h"

#include "Base64.h"
#include "ClientFetch.h"
#include "ScriptedServer.h"

#include <gtest/gtest.h>

TEST(ProxySettingsTest, AuthenticatorSurvivesOnlyUnchangedServerAndPort)
{
    struct Case
    {
        const char* name;
        void (*change)(ProxySettings&);
        bool kept;
    };
    const Case cases[] = {
        {"same server, other case", [](ProxySettings& p) { p.setProxyServer("PROXY.local"); },
            true},
        {"other server", [](ProxySettings& p) { p.setProxyServer("other.local"); }, false},
        {"same port", [](ProxySettings& p) { p.setProxyPort(3128); }, true},
        {"other port", [](ProxySettings& p) { p.setProxyPort(8080); }, false},
        {"user name and password",
            [](ProxySettings& p) {
                p.setProxyUsername("u");
                p.setProxyPassword("p");
            },
            true},
        {"clear", [](ProxySettings& p) { p.clear(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProxySettings proxy;
        proxy.setProxyServer("proxy.local");
        proxy.setProxyPort(3128);
        proxy.setAuthenticator(Authenticator::fromChallenges({"Basic realm=\"p\""}));
        ASSERT_NE(proxy.authenticator(), nullptr);
        c.change(proxy);
        EXPECT_EQ(proxy.authenticator() != nullptr, c.kept);
    }
}

TEST(ProxySettingsTest, ClearEmptiesTheRecord)
{
    ProxySettings proxy;
    proxy.setProxyServer("proxy.local");
    proxy.setProxyPort(3128);
    proxy.setProxyUsername("u");
    proxy.setProxyPassword("p");
    proxy.setBasicAuthentication(true);
    proxy.clear();
    EXPECT_EQ(proxy.proxyServer(), "");
    EXPECT_EQ(proxy.proxyPort(), 0);
    EXPECT_EQ(proxy.proxyUsername(), "");
    EXPECT_EQ(proxy.proxyPassword(), "");
    EXPECT_TRUE(proxy.basicAuthentication());
}

TEST(ProxySettingsTest, ProxyAuthorizationValue)
{
    ProxySettings proxy;
    EXPECT_EQ(proxy.authorization(), "");
    proxy.setBasicAuthentication(true);
    EXPECT_EQ(proxy.authorization(), "Basic Og==");
    proxy.setBasicAuthentication(false);
    proxy.setProxyUsername("Aladdin");
    proxy.setProxyPassword("open sesame");
    EXPECT_EQ(proxy.authorization(), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");

    // After a proxy asked for credentials and the settings were cleared, even direct requests
    // carry the (now empty) credentials.
    proxy.setAuthenticator(Authenticator::fromChallenges({"Negotiate", "basic realm=\"x\""}));
    proxy.clear();
    EXPECT_EQ(proxy.authorization(), "Basic Og==");

    EXPECT_EQ(Authenticator::fromChallenges({"Digest realm=\"x\"", "Bearer"}), nullptr);
    EXPECT_EQ(Authenticator::fromChallenges({}), nullptr);
}

TEST(ProxySettingsTest, Base64EncodesAnyBytes)
{
    const std::pair<std::string, std::string> cases[]
        = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
            {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), "AP/+"}};
    for (const auto& [bytes, encoded] : cases) {
        EXPECT_EQ(base64Encode(bytes), encoded);
    }
}

// A port outside 1-65535 is named with its proxy, in the settings and on the first request, which
// never reaches the network.
TEST(ProxySettingsTest, PortOutsideTheTcpRangeIsReportedNamingTheProxy)
{
    const struct
    {
        std::string server;
        int port;
        std::string problem;
    } cases[] = {
        // 65536 + 80 would otherwise land on port 80.
        {"127.0.0.1", 65616,
            "The proxy 127.0.0.1:65616 has no valid port: a port is a number from 1 to 65535."},
        {"127.0.0.1", 0x7fffffff,
            "The proxy 127.0.0.1:2147483647 has no valid port: a port is a number from 1 to "
            "65535."},
        {"proxy.local", 0,
            "The proxy proxy.local:0 has no valid port: a port is a number from 1 to 65535."},
        {"::1", -1, "The proxy [::1]:-1 has no valid port: a port is a number from 1 to 65535."},
        {"127.0.0.1", 1, ""}, {"127.0.0.1", 65535, ""}, {"", 0, ""}, // no proxy: direct
    };
    ScriptedServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server + " " + std::to_string(c.port));
        ProxySettings proxy;
        proxy.setProxyServer(c.server);
        proxy.setProxyPort(c.port);
        EXPECT_EQ(proxy.portProblem(), c.problem);
        if (c.problem.empty()) {
            continue;
        }
        HttpClient client;
        client.proxyParams().takeChoice(proxy);
        EXPECT_EQ(fetch(client, server.baseUrl() + "/"), "!" + c.problem);
        EXPECT_EQ(client.connectionCount(), 0);
    }
    EXPECT_EQ(server.connectionCount(), 0);
}

// Proxy settings: when the proxy authenticator survives, and the credentials sent to a proxy.
#include "ProxySettings.h"

#include "Base64.h"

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

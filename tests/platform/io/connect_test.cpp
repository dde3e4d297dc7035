/*
 * Connects to a name with three loopback addresses, of which the first refuses, the second stays
 * silent and the third works, and expects to end up at the third.
 */
#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include "platform/io/sockets/network_thread.h"

namespace Engine::Sockets {
namespace {

TEST(Sockets, ConnectTriesEveryAddressOfAName) {
  asio::io_context context;
  const tcp::endpoint anyPort(asio::ip::address_v4::loopback(), 0);
  const tcp::acceptor live(context, anyPort);
  // With its backlog full, this one neither accepts nor refuses.
  tcp::acceptor deaf(context, anyPort);
  deaf.listen(0);
  tcp::socket filler(context);
  // Takes up the backlog, so a further connect gets no answer and the limit of one second has to
  // end it.
  filler.connect(deaf.local_endpoint());
  const tcp::endpoint refusing(asio::ip::address_v6::loopback(), 1);

  const std::vector addresses{refusing, deaf.local_endpoint(), live.local_endpoint()};
  const auto resolved = tcp::resolver::results_type::create(addresses.begin(), addresses.end(), "", "");
  tcp::socket socket(context);
  auto connected =
      asio::co_spawn(context, ConnectToAny(socket, resolved, std::chrono::seconds(1), 0), asio::use_future);
  context.run();
  // Rethrows whatever made the coroutine fail, which run alone would not show.
  connected.get();
  EXPECT_EQ(socket.remote_endpoint(), live.local_endpoint());
}

}  // namespace
}  // namespace Engine::Sockets

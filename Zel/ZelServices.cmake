# SOAP layer and the clients of the outside services (QtNetwork, QtXml; no widgets, no database).
zel_library(zel_services
  SOURCES
    ZelSoapClient.cpp
    ZelSoapEnvelope.cpp
    ZelSoapValue.cpp
    WebServiceLokra.cpp
  LINKS zel_core Qt6::Network Qt6::Xml)

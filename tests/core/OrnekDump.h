#pragma once
#include <QByteArray>

// Kept out of the test's source: moc does not read a raw string with quotes inside.
// A small dump as the dump tool writes one of this system's database: the sandbox line, the
// header, session settings, the three base tables (one with rows whose texts hold what would be
// commands outside quotes), a view, the footer.
inline const QByteArray kOrnekDump = R"(/*M!999999\- enable the sandbox mode */
-- MariaDB dump 10.19  Distrib 10.11.19-MariaDB, for debian-linux-gnu (x86_64)
--
-- Host: 127.0.0.1    Database: personel
-- ------------------------------------------------------
/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;
/*!40101 SET NAMES utf8mb4 */;
/*!40103 SET TIME_ZONE='+00:00' */;
/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;
/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;

--
-- Table structure for table `personel`
--

DROP TABLE IF EXISTS `personel`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
CREATE TABLE `personel` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `Adi` varchar(50) DEFAULT NULL COMMENT 'a;b \! c',
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
LOCK TABLES `personel` WRITE;
/*!40000 ALTER TABLE `personel` DISABLE KEYS */;
INSERT INTO `personel` VALUES (1,'O\'Brien; \\! id "x'),
(2,'-- değil # yorum /* de değil'),
(3,"çift \" tırnak; `");
/*!40000 ALTER TABLE `personel` ENABLE KEYS */;
UNLOCK TABLES;
CREATE TABLE `hareketler` (`ID` int(11), `Tutar` float(12,2));
INSERT INTO `hareketler` (`ID`, `Tutar`) VALUES (1,12.50);
CREATE TABLE `kullanicilar` (`id` int(11));
/*!50001 DROP VIEW IF EXISTS `aktif`*/;
/*!50001 CREATE ALGORITHM=UNDEFINED */
/*!50013 DEFINER=`rv`@`127.0.0.1` SQL SECURITY DEFINER */
/*!50001 VIEW `aktif` AS select `personel`.`ID` AS `ID` from `personel` */;
/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;

-- Dump completed on 2026-12-16 14:52:02
)";
